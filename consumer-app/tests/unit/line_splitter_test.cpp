/*
 * Tests LineSplitter, which cuts bytes fed in chunks into lines ending at LF, CR LF or a lone CR.
 * It holds an unfinished line back until its ending arrives or finish() is called, and it refuses
 * input once the bytes it holds would pass the limit given to its constructor.
 */
#include "vpn/line_splitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vell {
namespace {

// Drains every finished line; take() gives an empty optional once no line is ready.
std::vector<QByteArray> takeAll(LineSplitter& splitter) {
    std::vector<QByteArray> lines;
    while (auto line = splitter.take())
        lines.push_back(*line);
    return lines;
}

TEST(LineSplitterTest, SplitsAtEachLineEndingWhereverTheChunksBreak) {
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<QByteArray> lines;
    };
    // Feeding "x\r\ny\rz\n" one byte per chunk checks that a CR at the end of a chunk waits to see
    // whether an LF follows.
    std::vector<QByteArray> bytewise;
    for (char c : QByteArray("x\r\ny\rz\n"))
        bytewise.push_back(QByteArray(1, c));
    const Case cases[] = {
        {"line feed", {"a\nb\n"}, {"a", "b"}},
        {"carriage return and line feed", {"a\r\nb\r\n"}, {"a", "b"}},
        {"lone carriage return", {"a\rb\r"}, {"a", "b"}},
        {"carriage return ends a chunk, line feed starts the next", {"a\r", "\nb\n"}, {"a", "b"}},
        {"carriage return ends a chunk, text starts the next", {"a\r", "b\n"}, {"a", "b"}},
        {"an empty chunk between carriage return and line feed", {"a\r", "", "\n"}, {"a"}},
        {"empty lines", {"\n\r\n\r"}, {"", "", ""}},
        {"two carriage returns and a line feed", {"a\r\r\n"}, {"a", ""}},
        {"one byte at a time", bytewise, {"x", "y", "z"}},
        {"last line without an ending", {"a\nb"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A limit of 1024 is far above any case's size, so only the line endings decide the
        // result.
        LineSplitter splitter(1024);
        for (const QByteArray& chunk : c.chunks)
            ASSERT_TRUE(splitter.feed(chunk));
        splitter.finish();
        EXPECT_EQ(takeAll(splitter), c.lines);
    }
}

TEST(LineSplitterTest, AnUnfinishedLineWaitsForItsEndingOrTheEndOfInput) {
    LineSplitter splitter(1024);
    ASSERT_TRUE(splitter.feed("a\nb"));
    EXPECT_EQ(takeAll(splitter), std::vector<QByteArray>{"a"});
    ASSERT_TRUE(splitter.feed("c"));
    // "bc" has no ending yet, so take() gives nothing until finish() releases it.
    EXPECT_FALSE(splitter.take());
    splitter.finish();
    EXPECT_EQ(takeAll(splitter), std::vector<QByteArray>{"bc"});
}

TEST(LineSplitterTest, HoldsNoMoreThanTheLimit) {
    // One unfinished line past the limit.
    LineSplitter endless(8);
    EXPECT_TRUE(endless.feed("1234"));
    EXPECT_TRUE(endless.feed("5678"));
    EXPECT_FALSE(endless.feed("9"));
    EXPECT_FALSE(endless.feed("\n"));
    endless.finish();
    EXPECT_FALSE(endless.take());

    // Finished lines not yet taken count too; taking them makes room.
    LineSplitter unread(8);
    // Line endings are not counted: these ten bytes hold 8 bytes of lines. Taking "1234" frees 4,
    // so "abcd" fits beside "5678", and one more byte would make 9.
    EXPECT_TRUE(unread.feed("1234\n5678\n"));
    EXPECT_EQ(unread.take(), QByteArray("1234"));
    EXPECT_TRUE(unread.feed("abcd\n"));
    EXPECT_FALSE(unread.feed("e"));
}

} // namespace
} // namespace vell

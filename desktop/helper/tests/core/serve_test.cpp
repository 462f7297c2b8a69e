/*
 * Drives serve, the request loop, with the fakes: a memory reader as the app's input, a memory
 * writer for the answers, a scripted engine, a hand-moved clock and a key check that accepts every
 * key. Tests either push all input and finish it before serve starts, or run serve on its own
 * thread and feed it while it waits. They check the answers line by line, the error serve returns,
 * and the engine's call log, which starts with a cleanup stop.
 */
#include "serve.h"

#include "fakes.h"
#include "sample_config.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace vell {
namespace {

using namespace std::chrono_literals;

// The answer to hello, and to status while no tunnel runs.
const std::string disconnectedOK = R"({"ok":true,"status":{"phase":"disconnected"}})";
// The answer to every line that decodeRequest refuses.
const std::string invalidLine =
    R"({"ok":false,"status":{"phase":"error","message":"Invalid VPN request."}})";

class ServeTest : public ::testing::Test {
protected:
    // Runs serve over the whole input at once.
    error run(const std::string& input) {
        // Finishing before serve starts lets serve read to the end without blocking and return.
        reader.push(input);
        reader.finish();
        return serve(reader, writer, engine, options());
    }
    // A 5 ms tick makes the monitor check often, so the threaded tests need only short waits.
    serveOptions options() {
        serveOptions o;
        o.clock = &clock;
        o.crypto = &crypto;
        o.tick = 5ms;
        return o;
    }

    test::memoryReader reader;
    test::memoryWriter writer;
    test::fakeEngine engine;
    test::fakeClock clock;
    test::acceptingX25519 crypto;
};

// Both the \r\n after status and the missing line feed at the end are accepted. connect answers
// connecting, not connected, since handshakeAt stays 0; disconnect brings the answer back to
// disconnected.
TEST_F(ServeTest, AnswersEachLineInOrderAndStopsOnTheWayOut) {
    const error why = run("{\"operation\":\"hello\"}\n{\"operation\":\"status\"}\r\n" +
                          test::connectLine() + "\n{\"operation\":\"disconnect\"}");
    EXPECT_EQ(why, "");
    EXPECT_EQ(writer.lines(),
              (std::vector<std::string>{
                  disconnectedOK, disconnectedOK,
                  R"({"ok":true,"status":{"phase":"connecting","endpoint_id":"vpn-de-fra-1"}})",
                  disconnectedOK}));
    const auto calls = engine.recorded();
    // Only the ends of the log are fixed; the calls between the first stop and the last two are
    // not pinned.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), "stop"); // initial cleanup before reading
    EXPECT_EQ(calls[calls.size() - 2], "stop");
    EXPECT_EQ(calls.back(), "close");
}

// The lines are empty, an unknown key, two objects on one line, a lone carriage return, then a
// valid hello; the first four each get invalidLine and the loop carries on to answer the fifth.
TEST_F(ServeTest, BadLinesAreAnsweredAndTheLoopGoesOn) {
    EXPECT_EQ(run("\n{\"operation\":\"hello\",\"x\":1}\n{\"operation\":\"hello\"}{\"operation\":"
                  "\"hello\"}\n\r\n"
                  "{\"operation\":\"hello\"}\n"),
              "");
    EXPECT_EQ(writer.lines(), (std::vector<std::string>{invalidLine, invalidLine, invalidLine,
                                                        invalidLine, disconnectedOK}));
}

// lineBufferMax - 1 characters plus the line feed fit and are answered. lineBufferMax characters
// overflow, so serve returns lineTooLong, the final hello is never answered, and the engine is
// still closed.
TEST_F(ServeTest, LineLengthLimit) {
    // A line of 16383 bytes of content with its line feed fits; one byte more does not.
    const auto padded = [](std::size_t content) {
        std::string line = R"({"operation":"hello"})";
        line += std::string(content - line.size(), ' ');
        return line;
    };
    EXPECT_EQ(run(padded(lineBufferMax - 1) + "\n" + padded(lineBufferMax) +
                  "\n{\"operation\":\"hello\"}\n"),
              serveErrors::lineTooLong);
    EXPECT_EQ(writer.lines(), (std::vector<std::string>{disconnectedOK}));
    EXPECT_EQ(engine.recorded().back(), "close");
}

// A final carriage return with no line feed still ends a line, and status is answered.
TEST_F(ServeTest, LastLineWithoutLineFeed) {
    EXPECT_EQ(run("{\"operation\":\"hello\"}\n{\"operation\":\"status\"}\r"), "");
    EXPECT_EQ(writer.lines(), (std::vector<std::string>{disconnectedOK, disconnectedOK}));
}

// Both stops fail, the cleanup and the second attempt, and then the engine is closed; serve
// returns cleanupFailed without reading input or writing anything.
TEST_F(ServeTest, FailedInitialCleanupStopsAgainAndReadsNothing) {
    engine.stopErrors = {"foreign service", "foreign service"};
    EXPECT_EQ(run("{\"operation\":\"hello\"}\n"), serveErrors::cleanupFailed);
    EXPECT_EQ(writer.raw(), "");
    EXPECT_EQ(engine.recorded(), (std::vector<std::string>{"stop", "stop", "close"}));
}

// failAfter 1 lets the connecting answer through and refuses the first status answer; serve
// returns connectionClosed and still stops and closes the engine that connect started.
TEST_F(ServeTest, WriteFailureEndsTheLoopAndStopsTheTunnel) {
    writer.failAfter = 1;
    EXPECT_EQ(
        run(test::connectLine() + "\n{\"operation\":\"status\"}\n{\"operation\":\"status\"}\n"),
        serveErrors::connectionClosed);
    EXPECT_EQ(writer.lines().size(), 1u);
    const auto calls = engine.recorded();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"stop", "close"}));
}

// serve runs on its own thread so the read failure can arrive after connect has been answered;
// serve returns the reader's error text unchanged.
TEST_F(ServeTest, ReadFailureWhileConnectedStopsTheTunnel) {
    std::promise<error> done;
    std::thread loop([&] { done.set_value(serve(reader, writer, engine, options())); });
    reader.push(test::connectLine() + "\n");
    ASSERT_TRUE(writer.waitLines(1));
    reader.finish("connection reset");
    EXPECT_EQ(done.get_future().get(), "connection reset");
    loop.join();
    const auto calls = engine.recorded();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"stop", "close"}));
}

// The engine starts reporting the clock's current second as its handshake; the test then polls
// status every 5 ms, up to 400 times, until the answer shows connected with handshake_at in
// milliseconds, the seconds times 1000.
TEST_F(ServeTest, MonitorReportsTheHandshakeAndEnforcesTheDeadline) {
    std::thread loop([&] { serve(reader, writer, engine, options()); });
    reader.push(test::connectLine() + "\n");
    ASSERT_TRUE(writer.waitLines(1));

    {
        std::lock_guard lock(engine.mu);
        engine.handshakeAt = clock.unixSeconds();
    }
    // The monitor ticks on its own; wait until it has seen the handshake.
    const std::string connected =
        R"({"ok":true,"status":{"phase":"connected","endpoint_id":"vpn-de-fra-1","handshake_at":)" +
        std::to_string(clock.unixSeconds() * 1000) + "}}";
    std::string last;
    for (int i = 0; i < 400 && last != connected; ++i) {
        std::this_thread::sleep_for(5ms);
        reader.push("{\"operation\":\"status\"}\n");
        // Each round adds one status answer after the connect answer, so round i waits for i + 2
        // lines.
        ASSERT_TRUE(writer.waitLines(static_cast<std::size_t>(i) + 2));
        last = writer.lines().back();
    }
    EXPECT_EQ(last, connected);

    // Handshakes stop; 215 s after the last new one the monitor ends the tunnel.
    const std::size_t stopsBefore = engine.count("stop");
    // The test polls for an extra stop call instead of sleeping a fixed time; the next status then
    // shows the error phase and its message with no endpoint.
    clock.advance(215s);
    for (int i = 0; i < 400 && engine.count("stop") == stopsBefore; ++i)
        std::this_thread::sleep_for(5ms);
    const std::size_t seen = writer.lines().size();
    reader.push("{\"operation\":\"status\"}\n");
    ASSERT_TRUE(writer.waitLines(seen + 1));
    EXPECT_EQ(
        writer.lines().back(),
        R"({"ok":true,"status":{"phase":"error","message":"No recent encrypted handshake. VPN stopped; try another connection."}})");
    // Finishing the input makes serve return, so the thread can be joined.
    reader.finish();
    loop.join();
}

} // namespace
} // namespace vell

#include "host_windows.h"
#include "run_tool_windows.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vell {
namespace {

std::wstring fakeTool() {
    return joinPath(test::testDirectory(), L"fake_tool.exe");
}

TEST(RunTool, ReadsBothStreamsAtOnceSoAChattyToolFinishes) {
    // Far beyond a pipe's buffer on both streams: reading only one would deadlock.
    auto out = runTool(fakeTool(), {L"chatty", L"524288"}, std::chrono::seconds(20));
    ASSERT_TRUE(out.ok()) << out.err;
    EXPECT_EQ(out.value.size(), 524288u);
}

TEST(RunTool, StandardInputIsTheNullDevice) {
    auto out = runTool(fakeTool(), {L"stdin"});
    ASSERT_TRUE(out.ok()) << out.err;
    EXPECT_EQ(out.value, "0");
}

TEST(RunTool, ANonZeroExitFailsWithTheStatusAndStandardError) {
    auto out = runTool(fakeTool(), {L"exit", L"3"});
    EXPECT_EQ(out.err, "tool exited with status 3: failing on purpose");
}

TEST(RunTool, AToolOverTheTimeLimitIsKilledAndFails) {
    const auto began = std::chrono::steady_clock::now();
    auto out = runTool(fakeTool(), {L"sleep", L"60000"}, std::chrono::milliseconds(1500));
    EXPECT_EQ(out.err, toolErrors::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}

TEST(RunTool, OutputBeyondTheLimitFails) {
    auto out = runTool(fakeTool(), {L"chatty", std::to_wstring(toolOutputMax + 1024)},
                       std::chrono::seconds(30));
    EXPECT_EQ(out.err, toolErrors::outputTooLarge);
}

TEST(RunTool, AMissingProgramFails) {
    auto out = runTool(joinPath(test::testDirectory(), L"no-such-tool.exe"), {});
    EXPECT_FALSE(out.ok());
}

} // namespace
} // namespace vell

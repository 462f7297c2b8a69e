/*
 * Runs the test tool through runTool, which starts a program with arguments, collects its standard
 * output and standard error at the same time, and returns the output or an error. The tests pin
 * its rules: a time limit after which the tool is killed, an output cap of toolOutputMax, standard
 * input from the null device, a small fixed environment, no inherited handles, and a failure on a
 * nonzero exit status or a missing program.
 */
#include "handle_windows.h"
#include "host_windows.h"
#include "run_tool_windows.h"
#include "test_support.h"
#include "text_windows.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>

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
    // The error carries both the exit status and the tool's standard error text.
    EXPECT_EQ(out.err, "tool exited with status 3: failing on purpose");
}

TEST(RunTool, AToolOverTheTimeLimitIsKilledAndFails) {
    const auto began = std::chrono::steady_clock::now();
    auto out = runTool(fakeTool(), {L"sleep", L"60000"}, std::chrono::milliseconds(1500));
    EXPECT_EQ(out.err, toolErrors::timedOut);
    // The bound only shows the child was stopped long before its 60 s sleep would have ended.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}

TEST(RunTool, OutputBeyondTheLimitFails) {
    // 1024 bytes over the cap must fail outright instead of returning truncated output.
    auto out = runTool(fakeTool(), {L"chatty", std::to_wstring(toolOutputMax + 1024)},
                       std::chrono::seconds(30));
    EXPECT_EQ(out.err, toolErrors::outputTooLarge);
}

TEST(RunTool, TheToolSeesOnlyTheFixedEnvironment) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"VELLVPN_BROKER_ONLY", L"not for tools"));
    auto out = runTool(fakeTool(), {L"env"});
    SetEnvironmentVariableW(L"VELLVPN_BROKER_ONLY", nullptr);
    ASSERT_TRUE(out.ok()) << out.err;
    // Wine adds its own WINE* entries to every process.
    std::string seen;
    // Walks the output line by line and drops lines starting with WINE, so only the variables
    // runTool sets are compared; the variable set in this process must not appear.
    for (std::size_t at = 0, end; (end = out.value.find('\n', at)) != std::string::npos;
         at = end + 1)
        if (out.value.compare(at, 4, "WINE") != 0) seen += out.value.substr(at, end + 1 - at);
    std::array<wchar_t, MAX_PATH> system{};
    std::array<wchar_t, MAX_PATH> windows{};
    GetSystemDirectoryW(system.data(), MAX_PATH);
    GetSystemWindowsDirectoryW(windows.data(), MAX_PATH);
    const std::string win = narrow(windows.data()).value;
    // Expected, in this order: PATH of the system and Windows directories, SystemDrive as the
    // drive letter and colon, and SystemRoot, each line ending in a newline.
    EXPECT_EQ(seen, "PATH=" + narrow(system.data()).value + ";" + win +
                        "\nSystemDrive=" + win.substr(0, 2) + "\nSystemRoot=" + win + "\n");
}

TEST(RunTool, TheToolInheritsNoHandleButItsOwn) {
    // The event is inheritable and its numeric value is passed to the tool; the tool must report
    // that it has no such handle, and the event must stay unset.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    ownedHandle event(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const auto value = reinterpret_cast<std::uintptr_t>(event.get());
    auto out = runTool(fakeTool(), {L"set-event", std::to_wstring(value)});
    ASSERT_TRUE(out.ok()) << out.err;
    EXPECT_EQ(out.value, "no handle");
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(RunTool, AMissingProgramFails) {
    auto out = runTool(joinPath(test::testDirectory(), L"no-such-tool.exe"), {});
    EXPECT_FALSE(out.ok());
}

} // namespace
} // namespace vell

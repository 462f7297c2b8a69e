/*
 * Tests runTool, which runs a program with arguments, optional standard input and an optional time
 * limit, and gives back its standard output or a toolErrors value. It also tests spawnProcess,
 * whose child can be waited on with a limit, signalled, and reaped. The cases cover exit status, a
 * missing program, the time limit, output on both streams, the output cap, inherited descriptors
 * and the environment.
 */
#include "process_linux.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace vell {
namespace {

using namespace std::chrono_literals;

// echo's output is its arguments joined by a space with a trailing newline. The third runTool
// argument becomes cat's standard input and comes back unchanged.
TEST(LinuxRunTool, GivesStandardOutputAndFeedsInput) {
    const auto echoed = runTool("/bin/echo", {"one", "two"});
    ASSERT_TRUE(echoed.ok()) << echoed.err;
    EXPECT_EQ(echoed.value, "one two\n");

    const auto fed = runTool("/bin/cat", {}, "secret line\n");
    ASSERT_TRUE(fed.ok()) << fed.err;
    EXPECT_EQ(fed.value, "secret line\n");
}

// A nonzero exit gives toolErrors::failed. For a missing program only failure is checked, not
// which error it gives.
TEST(LinuxRunTool, NonZeroExitAndMissingProgramFail) {
    EXPECT_EQ(runTool("/bin/false", {}).err, toolErrors::failed);
    EXPECT_FALSE(runTool("/no/such/tool", {}).ok());
}

TEST(LinuxRunTool, KillsAToolThatOverrunsItsLimit) {
    const auto start = std::chrono::steady_clock::now();
    // With a 200ms limit the run ends in timedOut, well under 5 seconds, so the 10-second sleep
    // was killed rather than awaited.
    EXPECT_EQ(runTool("/bin/sleep", {"10"}, {}, 200ms).err, toolErrors::timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(LinuxRunTool, DrainsBothStreamsSoALoudToolCannotStall) {
    // Far more than a pipe holds, on both streams at once.
    const auto loud =
        runTool("/bin/sh", {"-c", "head -c 300000 /dev/zero >&2; head -c 300000 /dev/zero; echo"});
    ASSERT_TRUE(loud.ok()) << loud.err;
    // 300000 zero bytes plus echo's newline make 300001; standard error is not part of value.
    EXPECT_EQ(loud.value.size(), 300001u);
}

TEST(LinuxRunTool, OutputBeyondTheCapFailsTheRun) {
    const auto upTo = [](std::size_t bytes) {
        return runTool("/bin/sh", {"-c", "head -c " + std::to_string(bytes) + " /dev/zero"});
    };
    // Exactly toolOutputMax bytes pass and one byte more gives outputTooLarge, so the cap is
    // inclusive.
    const auto full = upTo(toolOutputMax);
    ASSERT_TRUE(full.ok()) << full.err;
    EXPECT_EQ(full.value.size(), toolOutputMax);
    EXPECT_EQ(upTo(toolOutputMax + 1).err, toolErrors::outputTooLarge);
}

// Libraries open descriptors without close-on-exec (the nftables session's netlink socket): a
// daemon that inherited it would hold the broker's table after the broker.
TEST(LinuxRunTool, ToolsGetNoDescriptorButTheirStreams) {
    // Opened without O_CLOEXEC. A number of at least 3 shows it is not one of the standard
    // streams. The shell checks that number under /proc/$$/fd in its own process.
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 3);
    const auto seen = runTool("/bin/sh", {"-c", "[ -e /proc/$$/fd/" + std::to_string(leaky) +
                                                    " ] && echo open || echo closed"});
    ::close(leaky);
    ASSERT_TRUE(seen.ok()) << seen.err;
    EXPECT_EQ(seen.value, "closed\n");
}

// A variable set in the test process must not reach the tool. env must print exactly these two
// entries, in this order.
TEST(LinuxRunTool, ToolsSeeOnlyTheFixedEnvironment) {
    ::setenv("VELLVPN_TEST_LEAK", "1", 1);
    const auto env = runTool("/usr/bin/env", {});
    ::unsetenv("VELLVPN_TEST_LEAK");
    ASSERT_TRUE(env.ok()) << env.err;
    EXPECT_EQ(env.value, "PATH=/usr/sbin:/usr/bin:/sbin:/bin\nLC_ALL=C\n");
}

TEST(LinuxChildProcess, WaitsBoundedAndReaps) {
    auto child = spawnProcess("/bin/sleep", {"10"}, {});
    ASSERT_TRUE(child.ok()) << child.err;
    // Still running after 50ms, so waitExit reports false. After SIGKILL it returns true within
    // 5s, the status shows a signal, and running is false.
    EXPECT_FALSE(child.value.waitExit(50ms));
    child.value.signal(SIGKILL);
    EXPECT_TRUE(child.value.waitExit(5s));
    EXPECT_TRUE(WIFSIGNALED(child.value.status()));
    EXPECT_FALSE(child.value.running());
}

} // namespace
} // namespace vell

/*
 * Tests roleOf and helperMain against a fake platform. The platform hands out an engine and a
 * connection that only forward to objects it keeps, so once helperMain has destroyed what it
 * owned, the test can still read the engine's call log, the connection's output and its close
 * count. Each test picks a role through the argument list and checks the exit code, what was
 * written and what the engine was asked to do.
 */
#include "fakes.h"
#include "roles.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

// close also finishes the reader, so a loop blocked reading returns; closes counts every call,
// repeated ones included.
class fakeConnection final : public connection {
public:
    byteReader& reader() override { return in; }
    byteWriter& writer() override { return out; }
    void close() override {
        ++closes;
        in.finish();
    }

    test::memoryReader in;
    test::memoryWriter out;
    int closes = 0;
};

// helperMain owns what the platform hands out; these let the test look afterwards.
class borrowedEngine final : public engine {
public:
    explicit borrowedEngine(engine& e) : _e(e) {}
    void close() override { _e.close(); }
    result<std::int64_t> handshake() override { return _e.handshake(); }
    error start(const peerConfig& c) override { return _e.start(c); }
    error stop() override { return _e.stop(); }

private:
    engine& _e;
};

class borrowedConnection final : public connection {
public:
    explicit borrowedConnection(connection& c) : _c(c) {}
    byteReader& reader() override { return _c.reader(); }
    byteWriter& writer() override { return _c.writer(); }
    void close() override { _c.close(); }

private:
    connection& _c;
};

// Records what the roles asked of the platform.
class fakePlatform final : public platform {
public:
    // Fails with engineError when set; otherwise counts the engine and returns one that forwards
    // to tunnel, so all engines share one call log.
    result<std::unique_ptr<engine>> newEngine() override {
        if (!engineError.empty()) return result<std::unique_ptr<engine>>::failure(engineError);
        ++engines;
        return {std::make_unique<borrowedEngine>(tunnel), {}};
    }
    // The arguments are stored first, then an invalid role fails with invalidInvocation, then
    // transportError applies to every valid role. The launcher gets a success with no connection;
    // other roles get link, already loaded with input and finished, so reading ends after the
    // input.
    result<std::unique_ptr<connection>> transport(const std::vector<std::string>& args) override {
        transportArgs = args;
        if (roleOf(args) == role::invalid)
            return result<std::unique_ptr<connection>>::failure(invalidInvocation);
        if (!transportError.empty())
            return result<std::unique_ptr<connection>>::failure(transportError);
        if (roleOf(args) == role::launcher) return {};
        link.in.push(input);
        link.in.finish();
        return {std::make_unique<borrowedConnection>(link), {}};
    }
    // Only counts the call; no termination is ever signalled.
    void watchTermination(connection&) override { ++watchers; }
    void writeOutput(std::string_view bytes) override { output += bytes; }

    error engineError;
    error transportError;
    std::string input;
    std::vector<std::string> transportArgs;
    test::fakeEngine tunnel;
    fakeConnection link;
    int engines = 0;
    std::string output;
    int watchers = 0;
};

// What helperMain writes to the platform output when the role cannot run.
const std::string helperUnavailableLine =
    R"({"ok":false,"status":{"phase":"error","message":"VPN authorization was not granted or the helper is unavailable."}})"
    "\n";

// Only exact forms match: the flag must come first and be lowercase, launcher and cleanup take no
// further arguments, and broker takes exactly two.
TEST(Roles, CommandLineFormsAreCountedExactly) {
    using args = std::vector<std::string>;
    EXPECT_EQ(roleOf(args{"--cleanup"}), role::cleanup);
    EXPECT_EQ(roleOf(args{"--stdio-launcher"}), role::launcher);
    EXPECT_EQ(roleOf(args{"--broker", "name", "12"}), role::broker);
    const args invalid[] = {{},
                            {"--help"},
                            {"--stdio-launcher", "x"},
                            {"--cleanup", "x"},
                            {"--broker", "name"},
                            {"--broker", "a", "b", "c"},
                            {"--Cleanup"},
                            {"name", "--broker", "12"}};
    for (const auto& a : invalid)
        EXPECT_EQ(roleOf(a), role::invalid);
}

// The failure goes to the platform output, since there is no connection yet, and no engine is
// requested.
TEST(Roles, InvalidInvocationWritesTheFirstFailureLine) {
    fakePlatform p;
    EXPECT_EQ(helperMain({"--stdio-launcher", "extra"}, p), 1);
    EXPECT_EQ(p.output, helperUnavailableLine);
    EXPECT_EQ(p.engines, 0);
}

// A transport with no connection and no error ends the launcher with 0 and no output; a transport
// failure writes the unavailable line and returns 1.
TEST(Roles, LauncherEndsWithItsRelay) {
    fakePlatform p;
    EXPECT_EQ(helperMain({"--stdio-launcher"}, p), 0);
    EXPECT_EQ(p.output, "");
    p.transportError = "cancelled";
    EXPECT_EQ(helperMain({"--stdio-launcher"}, p), 1);
    EXPECT_EQ(p.output, helperUnavailableLine);
}

// The log stop, stop, close is one stop before reading, one after the input ends, then close. The
// termination watcher is installed once, and the connection is closed at least once.
TEST(Roles, BrokerServesAndStopsOnTheWayOut) {
    fakePlatform p;
    p.input = "{\"operation\":\"hello\"}\n";
    EXPECT_EQ(helperMain({"--broker", "pipe", "42"}, p), 0);
    EXPECT_EQ(p.watchers, 1);
    EXPECT_EQ(p.link.out.lines(),
              (std::vector<std::string>{R"({"ok":true,"status":{"phase":"disconnected"}})"}));
    EXPECT_EQ(p.tunnel.recorded(), (std::vector<std::string>{"stop", "stop", "close"}));
    EXPECT_GE(p.link.closes, 1);
}

// Without an engine the broker still answers over the connection with its own failure line, closes
// it once and returns 0; no watcher is installed and nothing goes to the platform output.
TEST(Roles, BrokerWithoutEngineSendsTheSecondFailureLine) {
    fakePlatform p;
    p.engineError = "session busy";
    EXPECT_EQ(helperMain({"--broker", "pipe", "42"}, p), 0);
    EXPECT_EQ(
        p.link.out.raw(),
        R"({"ok":false,"status":{"phase":"error","message":"Another VPN session is active or permissions are unavailable."}})"
        "\n");
    EXPECT_EQ(p.link.closes, 1);
    EXPECT_EQ(p.watchers, 0);
    EXPECT_EQ(p.output, "");
}

// Cleanup never asks for a transport, so transportArgs stays empty. A failed stop still closes the
// engine and returns 1, a missing engine also returns 1, and none of these writes output.
TEST(Roles, CleanupStopsOnceAndWritesNothing) {
    fakePlatform p;
    EXPECT_EQ(helperMain({"--cleanup"}, p), 0);
    EXPECT_EQ(p.tunnel.recorded(), (std::vector<std::string>{"stop", "close"}));
    EXPECT_TRUE(p.transportArgs.empty());

    p.tunnel.stopErrors = {"foreign service"};
    EXPECT_EQ(helperMain({"--cleanup"}, p), 1);
    EXPECT_EQ(p.tunnel.recorded().back(), "close");
    p.engineError = "authorization required";
    EXPECT_EQ(helperMain({"--cleanup"}, p), 1);
    EXPECT_EQ(p.output, "");
}

} // namespace
} // namespace vell

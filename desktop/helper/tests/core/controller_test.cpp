/*
 * Tests the request controller against a fake engine, fake clock and fake X25519. Requests go
 * through handle(name, config), which returns an ok flag and a status. poll(now) is the periodic
 * tick that asks the engine for the latest handshake while a tunnel is connecting or connected.
 * The tests pin the connect sequence (stop, then start), the failure messages, which requests each
 * state refuses, and the timing rules. A handshake is fresh only if it is no earlier than the
 * start second, at most five seconds ahead and younger than 180 s. Without a new timestamp, the
 * tunnel is stopped 35 s after start or 215 s after the last new one.
 */
#include "controller.h"
#include "fakes.h"
#include "sample_config.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

using namespace std::chrono_literals;
using test::validConfig;

// A default status is what the controller reports while disconnected.
const status disconnected{};
// The reply to a refused request while nothing runs: phase error with the unsupported-request
// message.
const status unsupported{texts::phaseError, {}, 0, texts::unsupportedRequest};

class RequestControllerTest : public ::testing::Test {
protected:
    response connect(const std::string& id = "vpn-de-fra-1") {
        return ctl.handle("connect", validConfig(id));
    }
    // Polls at the fake clock's current time; time moves only through advance.
    void tick() { ctl.poll(clock.now()); }
    status current() { return ctl.handle("status", {}).Status; }

    test::fakeEngine engine;
    test::fakeClock clock;
    test::acceptingX25519 crypto;
    // Declared last because members are built in declaration order and ctl is constructed from the
    // three fakes above.
    controller ctl{engine, clock, crypto};
};

TEST_F(RequestControllerTest, HelloAndStatusWhileDisconnected) {
    EXPECT_EQ(ctl.handle("hello", {}), (response{true, disconnected}));
    EXPECT_EQ(ctl.handle("status", {}), (response{true, disconnected}));
    // A hello carrying a config and an unknown request are both refused, and neither reaches the
    // engine.
    EXPECT_EQ(ctl.handle("hello", validConfig()), (response{false, unsupported}));
    EXPECT_EQ(ctl.handle("reboot", {}), (response{false, unsupported}));
    EXPECT_TRUE(engine.recorded().empty());
}

TEST_F(RequestControllerTest, ConnectStopsFirstThenStarts) {
    EXPECT_EQ(connect(), (response{true, {texts::phaseConnecting, "vpn-de-fra-1", 0, ""}}));
    // A stop is issued before every start, even when nothing was running.
    EXPECT_EQ(engine.recorded(), (std::vector<std::string>{"stop", "start vpn-de-fra-1"}));
}

TEST_F(RequestControllerTest, FailedRequestsWhileRunningAnswerTheCurrentState) {
    connect();
    engine.handshakeAt = clock.unixSeconds();
    tick();
    // The reported handshake is in milliseconds: the engine's seconds times 1000.
    const status connected{texts::phaseConnected, "vpn-de-fra-1", engine.handshakeAt * 1000, ""};
    // While a tunnel runs, refused requests return ok false with the current status rather than
    // the unsupported one.
    EXPECT_EQ(ctl.handle("hello", validConfig()), (response{false, connected}));
    EXPECT_EQ(ctl.handle("reboot", {}), (response{false, connected}));
    EXPECT_EQ(ctl.handle("disconnect", validConfig()), (response{false, connected}));
    EXPECT_EQ(engine.count("stop"), 1u); // "disconnect" with a config stops nothing
}

TEST_F(RequestControllerTest, InvalidConfigurationLeavesTheStateAlone) {
    connect();
    peerConfig bad = validConfig("vpn-other");
    bad.MTU = 1420;
    const response r = ctl.handle("connect", bad);
    // The reply carries the invalid-config error, but the stored state stays connecting and no
    // further stop is issued; an empty config is refused the same way.
    EXPECT_EQ(r, (response{false, {texts::phaseError, {}, 0, texts::invalidConfig}}));
    EXPECT_EQ(ctl.handle("connect", {}).Status.Message, texts::invalidConfig);
    EXPECT_EQ(current(), (status{texts::phaseConnecting, "vpn-de-fra-1", 0, ""}));
    EXPECT_EQ(engine.count("stop"), 1u);
}

TEST_F(RequestControllerTest, SecondConnectSwitchesTunnels) {
    connect("vpn-a");
    EXPECT_EQ(connect("vpn-b"), (response{true, {texts::phaseConnecting, "vpn-b", 0, ""}}));
    EXPECT_EQ(engine.recorded(),
              (std::vector<std::string>{"stop", "start vpn-a", "stop", "start vpn-b"}));
}

TEST_F(RequestControllerTest, StartAndStopFailuresMapToTheirMessages) {
    struct row {
        std::deque<error> stops;
        error start;
        bool ok;
        const char* message;
    };
    // Stop errors are consumed in order. In row 3 the first stop succeeds, the start fails, and
    // the cleanup stop fails, giving startCleanupFailed; if that cleanup stop succeeds, the result
    // is startFailed.
    const row rows[] = {
        {{"foreign service"}, "", false, texts::stopUnconfirmed},
        {{}, "tool failed", false, texts::startFailed},
        {{"", "stuck"}, "tool failed", false, texts::startCleanupFailed},
    };
    for (const auto& r : rows) {
        test::fakeEngine e;
        // A fresh engine and controller per row keep queued stop errors from leaking into the next
        // row.
        controller c{e, clock, crypto};
        e.stopErrors = r.stops;
        e.startError = r.start;
        EXPECT_EQ(c.handle("connect", validConfig()),
                  (response{r.ok, {texts::phaseError, {}, 0, r.message}}));
    }
}

TEST_F(RequestControllerTest, DisconnectOutcomes) {
    connect();
    EXPECT_EQ(ctl.handle("disconnect", {}), (response{true, disconnected}));
    engine.stopErrors = {"service stop timeout"};
    const status stopFailed{texts::phaseError, {}, 0, texts::stopUnconfirmed};
    EXPECT_EQ(ctl.handle("disconnect", {}), (response{false, stopFailed}));
    // From "error" the app may try again.
    EXPECT_EQ(ctl.handle("disconnect", {}), (response{true, disconnected}));
    // A failed disconnect while disconnected is "Unsupported".
    EXPECT_EQ(ctl.handle("disconnect", validConfig()), (response{false, unsupported}));
}

// Neither the disconnected state nor the error state after a failed stop asks the engine for a
// handshake.
TEST_F(RequestControllerTest, PollIgnoresStatesThatAreNotRunning) {
    tick();
    engine.stopErrors = {"x"};
    ctl.handle("disconnect", {});
    tick();
    EXPECT_EQ(engine.count("handshake"), 0u);
}

TEST_F(RequestControllerTest, FreshnessBounds) {
    struct row {
        const char* name;
        std::int64_t offsetFromNow;   // handshake time relative to the tick, seconds
        std::chrono::seconds elapsed; // time since start at the tick
        bool fresh;
    };
    // fiveAhead is fresh and sixAhead is not; a handshake one second before the start is not
    // fresh; age 179 s is fresh and 180 s is not.
    const row rows[] = {
        {"atStart", 0, 0s, true},     {"fiveAhead", 5, 0s, true},
        {"sixAhead", 6, 0s, false},   {"beforeStartSecond", -1, 0s, false},
        {"age179", -179, 179s, true}, {"age180", -180, 180s, false},
    };
    for (const auto& r : rows) {
        test::fakeEngine e;
        test::fakeClock c;
        controller ctl2{e, c, crypto};
        ctl2.handle("connect", validConfig());
        // Seeing a timestamp at the first tick means the 35 s no-handshake deadline does not end
        // the tunnel in the 179 s and 180 s rows.
        e.handshakeAt = c.unixSeconds(); // seen at the start, so only the renewal deadline applies
        ctl2.poll(c.now());
        c.advance(r.elapsed);
        e.handshakeAt = c.unixSeconds() + r.offsetFromNow;
        ctl2.poll(c.now());
        const status s = ctl2.handle("status", {}).Status;
        if (r.fresh) {
            EXPECT_EQ(s, (status{texts::phaseConnected, "vpn-de-fra-1", e.handshakeAt * 1000, ""}))
                << r.name;
        } else {
            EXPECT_EQ(s,
                      (status{texts::phaseConnecting, "vpn-de-fra-1", 0, texts::waitingHandshake}))
                << r.name;
        }
    }
}

TEST_F(RequestControllerTest, StartSecondIsCountedWhole) {
    clock.advance(900ms); // start at x.9 s: a handshake in second x is not before the start
    connect();
    engine.handshakeAt = clock.unixSeconds();
    tick();
    EXPECT_EQ(current().Phase, texts::phaseConnected);
}

TEST_F(RequestControllerTest, EngineFailuresAndAbsurdValuesAreNotFresh) {
    connect();
    // None of these values counts as fresh; the tunnel keeps waiting for a handshake.
    const std::int64_t values[] = {INT64_MIN, INT64_MAX, 0, -1};
    for (auto v : values) {
        engine.handshakeAt = v;
        tick();
        EXPECT_EQ(current().Message, texts::waitingHandshake) << v;
    }
    engine.handshakeAt = clock.unixSeconds();
    // An engine error hides an otherwise fresh timestamp.
    engine.handshakeError = "missing peer";
    tick();
    EXPECT_EQ(current().Phase, texts::phaseConnecting);
}

TEST_F(RequestControllerTest, NoHandshakeStopsAtThirtyFiveSeconds) {
    connect();
    // At 34.999 s it is still waiting with a single stop; at 35 s it fails and issues a second
    // stop, and later ticks issue none.
    clock.advance(34999ms);
    tick();
    EXPECT_EQ(current(),
              (status{texts::phaseConnecting, "vpn-de-fra-1", 0, texts::waitingHandshake}));
    EXPECT_EQ(engine.count("stop"), 1u);
    clock.advance(1ms);
    tick();
    EXPECT_EQ(current(), (status{texts::phaseError, {}, 0, texts::noRecentHandshake}));
    EXPECT_EQ(engine.count("stop"), 2u);
    tick(); // no longer monitored
    EXPECT_EQ(engine.count("stop"), 2u);
}

TEST_F(RequestControllerTest, VanishedTunnelStopsAtTheNextTick) {
    connect();
    engine.handshakeAt = clock.unixSeconds();
    tick();
    // tunnelGone ends the tunnel at the next tick instead of waiting for a deadline.
    engine.handshakeError = engineErrors::tunnelGone;
    clock.advance(1s);
    tick();
    EXPECT_EQ(current(), (status{texts::phaseError, {}, 0, texts::noRecentHandshake}));
    EXPECT_EQ(engine.count("stop"), 2u);

    connect();
    // The handshake error is still set, so this tick stops again; the failed stop turns the result
    // into stopUnconfirmed.
    engine.stopErrors = {"stuck"};
    tick();
    EXPECT_EQ(current(), (status{texts::phaseError, {}, 0, texts::stopUnconfirmed}));
}

TEST_F(RequestControllerTest, FailedDeadlineStopLeavesTheStopFailure) {
    connect();
    clock.advance(35s);
    // When the deadline stop fails, stopUnconfirmed wins over noRecentHandshake.
    engine.stopErrors = {"stuck"};
    tick();
    EXPECT_EQ(current(), (status{texts::phaseError, {}, 0, texts::stopUnconfirmed}));
}

TEST_F(RequestControllerTest, RenewalDeadlineCountsFromTheLastNewTimestamp) {
    connect();
    clock.advance(10s);
    const std::int64_t first = clock.unixSeconds();
    engine.handshakeAt = first;
    tick(); // new timestamp: lastOK = start + 10 s
    EXPECT_EQ(current().Phase, texts::phaseConnected);

    clock.advance(100s);
    tick(); // same timestamp seen again: lastOK does not move
    EXPECT_EQ(current().Phase, texts::phaseConnected);

    clock.advance(80s); // age 180 s
    tick();
    EXPECT_EQ(current(),
              (status{texts::phaseConnecting, "vpn-de-fra-1", 0, texts::waitingHandshake}));

    clock.advance(34s); // 214 s after lastOK
    tick();
    EXPECT_EQ(current().Phase, texts::phaseConnecting);
    clock.advance(1s); // 215 s
    tick();
    EXPECT_EQ(current(), (status{texts::phaseError, {}, 0, texts::noRecentHandshake}));
}

// A newer timestamp at 150 s restarts the 215 s count: at 364 s it is still connecting with one
// stop, and at 365 s it fails.
TEST_F(RequestControllerTest, NewTimestampMovesTheRenewalDeadline) {
    connect();
    engine.handshakeAt = clock.unixSeconds();
    tick();
    clock.advance(150s);
    engine.handshakeAt = clock.unixSeconds();
    tick(); // lastOK = start + 150 s
    clock.advance(214s);
    tick();
    EXPECT_EQ(current().Phase, texts::phaseConnecting);
    EXPECT_EQ(engine.count("stop"), 1u);
    clock.advance(1s);
    tick();
    EXPECT_EQ(current().Message, texts::noRecentHandshake);
}

TEST_F(RequestControllerTest, ReconnectResetsHandshakeTracking) {
    connect();
    engine.handshakeAt = clock.unixSeconds();
    tick();
    clock.advance(100s);
    connect("vpn-b"); // lastOK back to none: the 35 s deadline applies again
    engine.handshakeAt = 0;
    clock.advance(35s);
    tick();
    EXPECT_EQ(current().Message, texts::noRecentHandshake);
}

} // namespace
} // namespace vell

/*
 * Tests the controller's connect, disconnect, location switch and status check against the
 * fixture's fake service and back-end adapter. Each test checks the phases the controller passed
 * through, the adapter calls it made, and the peer registrations and revocations the service saw.
 * Many tests hold an adapter call or delay a service answer, start an operation without running
 * it, act meanwhile, then run the first operation to its end. This pins down which operation's
 * status wins and that a busy controller takes on no overlapping work. Table-driven tests clear
 * faults, failures and requests before each case, so that counts start from zero.
 */
#include "controller_fixture.h"

using namespace vell;
using namespace vell::test;

namespace {

// The peer path for the gaming location. Counting DELETE requests on it counts revocations.
const QByteArray kGamingPeer = "/v1/peers/vpn-gaming-sg";
// A nonzero last-handshake value, given to statuses that should count as connected with a
// handshake.
constexpr qint64 kHandshake = 1'700'000'000'000;

} // namespace

TEST_F(ControllerTest, ConnectRegistersTheKeyAndHandsTheConfigurationToTheBackEnd) {
    startReady();
    adapter.calls.clear();
    phases.clear();
    run(controller().connect());
    // The controller's own steps end at connecting. The connected phase arrives only later,
    // through establish.
    EXPECT_EQ(phases, (QList<VpnPhase>{VpnPhase::awaitingPermission, VpnPhase::connecting}));
    EXPECT_EQ(adapter.calls, (QStringList{"prepare", "publicKey", "connect vpn-gaming-sg"}));
    // The service holds the adapter's public key for the location, so the registration sent the
    // key that publicKey returned.
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "device-key-1");
    EXPECT_EQ(controller().status().phase, VpnPhase::connecting);
    establish("vpn-gaming-sg");
    EXPECT_FALSE(controller().busy());
}

// The back end publishes from prepare (the helper's "hello" status) while the attempt waits;
// delivered later, that status must not take the place of the attempt's own step.
TEST_F(ControllerTest, AConnectIsBusyFromItsStartToItsEnd) {
    startReady();
    // Holds back the registration's answer for 300 ms, keeping the attempt midway.
    service.setFault("/v1/peers", fault(0, 300));
    phases.clear();
    auto attempt = controller().connect();
    ASSERT_TRUE(waitFor([this] { return service.count("POST", "/v1/peers") == 1; }));
    // Lets queued status deliveries run, so that a hello status would already have replaced
    // "connecting" if it could.
    settle();
    EXPECT_EQ(describe(controller().status()), "connecting");
    EXPECT_TRUE(controller().busy());
    adapter.calls.clear();
    // The connect, the selection and the deletion are each turned away while the attempt is busy.
    // The empty adapter calls and the unchanged selection below show this.
    run(controller().connect());
    run(controller().select(endpoint("vpn-privacy-ca")));
    EXPECT_EQ(run(controller().deleteInstallationData()), texts::deletionBusy);
    EXPECT_TRUE(adapter.calls.isEmpty());
    EXPECT_EQ(controller().selectedEndpointId(), "vpn-gaming-sg");

    run(std::move(attempt));
    // The phase list still shows only the attempt's own two steps, and no second registration was
    // sent.
    EXPECT_EQ(phases, (QList<VpnPhase>{VpnPhase::awaitingPermission, VpnPhase::connecting}));
    EXPECT_EQ(service.count("POST", "/v1/peers"), 1);
}

TEST_F(ControllerTest, ConnectGuardsMakeNoRequest) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString status;
    };
    const Case cases[] = {
        {"busy", [this] { push(statusOf(VpnPhase::connecting)); }, "connecting"},
        {"established", [this] { establish("vpn-gaming-sg"); }, "connected"},
        {"no selection", [] {}, "error: " + texts::notVerified},
        {"location not verified", [this] { run(controller().select(endpoint("vpn-privacy-ch"))); },
         "error: " + texts::notVerified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(_dir.filePath("preferences.json"));
        store(keys::disclosureVersion, texts::disclosureVersion);
        // Only the "no selection" case stores no persona, which leaves nothing selected. Every
        // other case starts from the gaming selection.
        if (QByteArray(c.name) != "no selection") store(keys::persona, "gaming");
        restart();
        // start rather than startReady, so each guard is reached from the state its setUp builds.
        start();
        c.setUp();
        // Cleared after setUp, so that only what connect itself does is checked.
        adapter.calls.clear();
        service.clearRequests();
        run(controller().connect());
        EXPECT_EQ(describe(controller().status()), c.status);
        EXPECT_TRUE(adapter.calls.isEmpty());
        EXPECT_TRUE(service.requests().isEmpty());
    }
}

// Every failure of an attempt ends in one status, and once the registration request has gone
// out, whatever the service made of it is given back once.
TEST_F(ControllerTest, ConnectFailuresEndInOneStatusAndLeaveNoRegistration) {
    startReady();
    // Changes the protection id in the returned configuration, so the shield check fails.
    auto breakPolicy = [](devcp::Json& config) { config["protection"]["id"] = "other"; };
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString status;
        // In the table: 0 for cases that fail before the registration request goes out, 1 for
        // every case that fails after it.
        int revocations;
        bool peerLeft;
    };
    const Case cases[] = {
        {"permission refused", [this] { adapter.permission = false; },
         "disconnected: " + texts::permissionRefused, 0, false},
        {"prepare fails", [this] { adapter.fail("prepare"); }, "error: " + texts::tunnelFailed, 0,
         false},
        {"no key", [this] { adapter.fail("publicKey"); }, "error: " + texts::tunnelFailed, 0,
         false},
        {"service refuses", [this] { service.setFault("/v1/peers", fault(429)); },
         "error: Too many requests. Please try again shortly.", 1, false},
        {"registered, answer not an object",
         [this] { service.setFault("/v1/peers", fault(0, 0, "[]")); },
         "error: The service returned an invalid response.", 1, false},
        {"registered, no answer in time", [this] { service.setFault("/v1/peers", fault(0, 4000)); },
         "error: " + texts::tunnelFailed, 1, false},
        {"shield does not verify", [&] { service.setPeerEditor(breakPolicy); },
         "error: " + texts::shieldFailed, 1, false},
        {"partial tunnel",
         [this] {
             // Returns routes that send all traffic through the tunnel as an allowed route. The
             // attempt treats this configuration as a failed tunnel.
             service.setPeerEditor(
                 [](devcp::Json& config) { config["allowed_routes"] = {"0.0.0.0/0"}; });
         },
         "error: " + texts::tunnelFailed, 1, false},
        {"back end refuses the configuration", [this] { adapter.fail("connect"); },
         "error: " + texts::tunnelFailed, 1, false},
        {"revocation fails too",
         [&] {
             service.setPeerEditor(breakPolicy);
             // The revocation is answered with 503, so the peer stays on the service. It is the
             // only case with peerLeft true.
             service.setFault(kGamingPeer, fault(503));
         },
         "error: " + texts::shieldFailed, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the last case's permission, failures, faults, peer editor and requests, since the
        // loop shares one started controller.
        adapter.failures.clear();
        adapter.permission = true;
        service.clearFaults();
        service.setPeerEditor({});
        service.clearRequests();
        c.setUp();
        adapter.calls.clear();
        run(controller().connect());
        EXPECT_EQ(describe(controller().status()), c.status);
        EXPECT_EQ(service.count("DELETE", kGamingPeer), c.revocations);
        EXPECT_EQ(service.peers().contains("vpn-gaming-sg"), c.peerLeft);
        // A session granted but never handed a configuration is ended, not left to idle.
        const bool granted = adapter.permission && !adapter.failures.contains("prepare");
        // Permission refused and a failed prepare grant no session. In every other case a
        // disconnect is expected exactly when the configuration never reached connect.
        EXPECT_EQ(adapter.calls.contains("disconnect"),
                  granted && !adapter.calls.contains(QStringLiteral("connect vpn-gaming-sg")));
    }
}

// The service takes the registration's connection and never answers: that connect fails at
// its time limit, and the next one goes out on a fresh connection and succeeds.
TEST_F(ControllerTest, AConnectAfterOneStalledAtTheServiceSucceeds) {
    startReady();
    // The next connection is taken and never answered, so this attempt can only end at its time
    // limit.
    service.stallNextConnection();
    run(controller().connect());
    EXPECT_EQ(describe(controller().status()), "error: " + texts::tunnelFailed);
    EXPECT_EQ(service.count("DELETE", kGamingPeer), 1); // given back, in case it arrived
    service.clearRequests();
    run(controller().connect());
    EXPECT_EQ(controller().status().phase, VpnPhase::connecting);
    // The second attempt's registration reached the service and was answered, so it did not reuse
    // the stalled connection.
    EXPECT_EQ(service.count("POST", "/v1/peers"), 1);
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "device-key-1");
    establish("vpn-gaming-sg");
}

TEST_F(ControllerTest, DisconnectDuringPrepareEndsTheAttempt) {
    startReady();
    // The attempt stays inside prepare until it is released, so the disconnect arrives before any
    // key is read.
    adapter.hold("prepare");
    auto attempt = controller().connect();
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("prepare"); }));
    run(controller().disconnect());
    EXPECT_EQ(describe(controller().status()), "disconnected");
    // Released after the disconnect, the attempt sees that it was ended and stops before publicKey
    // or any registration.
    adapter.release("prepare");
    run(std::move(attempt));
    EXPECT_EQ(describe(controller().status()), "disconnected");
    EXPECT_FALSE(adapter.calls.contains("publicKey"));
    EXPECT_EQ(service.count("POST", "/v1/peers"), 0);
}

TEST_F(ControllerTest, DisconnectDuringRegistrationRevokesTheLateRegistration) {
    startReady();
    // Delays the registration's answer so the disconnect can come first.
    service.setFault("/v1/peers", fault(0, 300));
    auto attempt = controller().connect();
    ASSERT_TRUE(waitFor([this] { return service.count("POST", "/v1/peers") == 1; }));
    run(controller().disconnect());
    EXPECT_EQ(describe(controller().status()), "disconnected");
    run(std::move(attempt));
    EXPECT_EQ(describe(controller().status()), "disconnected");
    // The adapter was never handed a configuration, because the attempt ended before connect.
    EXPECT_FALSE(adapter.connected.has_value());
    // Disconnect revoked first; the attempt gave back the registration that answered later.
    EXPECT_EQ(service.count("DELETE", kGamingPeer), 2);
    // The last request is the attempt's own revocation, sent after its late answer came in.
    EXPECT_EQ(service.requests().last().path, kGamingPeer);
    EXPECT_FALSE(service.peers().contains("vpn-gaming-sg"));
}

// The first attempt's registration answers only after a disconnect and a second attempt of the
// same location: giving it back would take the second attempt's peer.
TEST_F(ControllerTest, ASupersededAttemptLeavesTheNextAttemptsRegistrationInPlace) {
    startReady();
    devcp::Fault late = fault(0, 500);
    // Only the first registration is delayed, so the second attempt's registration is answered at
    // once.
    late.once = true;
    service.setFault("/v1/peers", late);
    auto first = controller().connect();
    ASSERT_TRUE(waitFor([this] { return service.count("POST", "/v1/peers") == 1; }));
    run(controller().disconnect());
    run(controller().connect());
    // The second attempt reached the back end once, while the first still waits for its answer.
    EXPECT_EQ(adapter.calls.count("connect vpn-gaming-sg"), 1);
    run(std::move(first));
    // The first attempt's late answer revoked nothing. The peer keeps its key and the status stays
    // with the second attempt.
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "device-key-1");
    EXPECT_EQ(service.count("DELETE", kGamingPeer), 1); // the disconnect's only
    EXPECT_EQ(describe(controller().status()), "connecting");
}

TEST_F(ControllerTest, ASupersededAttemptThatFailsLeavesANewerRegistrationAlone) {
    startReady();
    // The attempt waits inside connect and, once released, fails there.
    adapter.hold("connect");
    adapter.fail("connect");
    auto attempt = controller().connect();
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("connect"); }));
    run(controller().disconnect());
    // The disconnect has already revoked the first attempt's registration.
    EXPECT_FALSE(service.peers().contains("vpn-gaming-sg"));
    // Meanwhile the location is registered again, as a newer attempt would.
    run(client->registerPeer("vpn-gaming-sg", "device-key-1"));
    adapter.release("connect");
    run(std::move(attempt));
    EXPECT_EQ(describe(controller().status()), "disconnected");
    // The failed, superseded attempt gives back nothing, so the newer registration keeps its key.
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), "device-key-1");
}

TEST_F(ControllerTest, DisconnectOutcomes) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString status;
        int revocations;
    };
    const Case cases[] = {
        {"stopped and revoked", [] {}, "disconnected", 1},
        {"revocation fails", [this] { service.setFault(kGamingPeer, fault(503)); },
         "disconnected: " + texts::cleanupPending, 1},
        {"stop fails, back end stopped",
         [this] {
             adapter.fail("disconnect");
             // With no reported status, the status read after the failed stop finds no tunnel, so
             // the back end counts as stopped.
             adapter.reported = {};
         },
         "disconnected: " + texts::cleanupPending, 0},
        {"stop fails, tunnel runs", [this] { adapter.fail("disconnect"); },
         "error: " + texts::stopUnconfirmed, 0},
        {"stop fails, status unreadable",
         [this] {
             adapter.fail("disconnect");
             adapter.fail("getStatus");
         },
         "error: " + texts::stopUnconfirmed, 0},
    };
    startReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapter.failures.clear();
        service.clearFaults();
        service.clearRequests();
        establish("vpn-gaming-sg");
        // Reports the established status back, so the status read during a failed stop sees a
        // running tunnel unless setUp changes it.
        adapter.reported = controller().status();
        c.setUp();
        run(controller().disconnect());
        EXPECT_EQ(describe(controller().status()), c.status);
        EXPECT_FALSE(controller().busy());
        EXPECT_EQ(service.count("DELETE", kGamingPeer), c.revocations);
    }
}

TEST_F(ControllerTest, DisconnectWithNothingSelectedRevokesNothing) {
    store(keys::disclosureVersion, texts::disclosureVersion);
    start();
    run(controller().disconnect());
    EXPECT_EQ(describe(controller().status()), "disconnected");
    // With nothing selected there is no peer to revoke, so the adapter's status read and stop are
    // the only calls.
    EXPECT_EQ(adapter.calls, (QStringList{"getStatus", "disconnect"}));
    EXPECT_EQ(service.count("DELETE", kGamingPeer), 0);
}

// Busy until its revocation has ended, so that no new registration races it on the service; a
// second disconnect meanwhile joins the first, which still revokes, and both end with its status.
TEST_F(ControllerTest, ADisconnectIsBusyUntilItsRevocationEnds) {
    startReady();
    establish("vpn-gaming-sg");
    // The revocation answers with 503 after 300 ms, keeping the disconnect busy and ending in
    // cleanupPending.
    service.setFault(kGamingPeer, fault(503, 300));
    auto stopping = controller().disconnect();
    ASSERT_TRUE(waitFor([this] { return service.count("DELETE", kGamingPeer) == 1; }));
    settle();
    EXPECT_TRUE(controller().busy());
    adapter.calls.clear();
    // Turned away while busy: no adapter call is made.
    run(controller().connect());
    EXPECT_TRUE(adapter.calls.isEmpty());

    auto again = controller().disconnect();
    // Runs the second disconnect to its end while the first is still waiting on its revocation.
    run(std::move(again));
    run(std::move(stopping));
    EXPECT_EQ(describe(controller().status()), "disconnected: " + texts::cleanupPending);
    EXPECT_EQ(adapter.calls, QStringList{"getStatus"}); // no second stop
    EXPECT_FALSE(controller().busy());
}

// Pressed again while the back end stops the tunnel, early or late: one stop, one revocation.
TEST_F(ControllerTest, ASecondDisconnectJoinsTheFirst) {
    startReady();
    // A second press at once, and another 300 ms later, both while the held stop is still waiting.
    for (const int pressAfterMs : {0, 300}) {
        SCOPED_TRACE(pressAfterMs);
        establish("vpn-gaming-sg");
        service.clearRequests();
        adapter.calls.clear();
        // The first disconnect waits in the adapter's stop until it is released, so the second
        // press overlaps it.
        adapter.hold("disconnect");
        auto first = controller().disconnect();
        QTest::qWait(pressAfterMs);
        auto second = controller().disconnect();
        // Released only after both presses, so a second stop would show up in the calls.
        adapter.release("disconnect");
        run(std::move(second));
        run(std::move(first));
        EXPECT_EQ(describe(controller().status()), "disconnected");
        EXPECT_EQ(adapter.calls, QStringList{"disconnect"});
        EXPECT_EQ(service.count("DELETE", kGamingPeer), 1);
        EXPECT_FALSE(controller().busy());
    }
}

TEST_F(ControllerTest, SwitchingRevokesTheOldLocationBeforeRegisteringTheNew) {
    startReady();
    establish("vpn-gaming-sg");
    adapter.calls.clear();
    service.clearRequests();
    phases.clear();
    run(controller().select(endpoint("vpn-privacy-ca")));
    settle();
    EXPECT_EQ(phases, (QList<VpnPhase>{VpnPhase::disconnecting, VpnPhase::disconnected,
                                       VpnPhase::awaitingPermission, VpnPhase::switching,
                                       VpnPhase::connecting})); // the last one the back end's
    // The "switching" suffix on the connect call marks this configuration as a switch between
    // locations.
    EXPECT_EQ(adapter.calls, (QStringList{"disconnect", "prepare", "publicKey",
                                          "connect vpn-privacy-ca switching"}));
    QList<QByteArray> sent;
    // Kept in the order the service received them, to show the revocation came before the new
    // registration.
    for (const auto& request : service.requests())
        sent.append(request.method + ' ' + request.path);
    EXPECT_EQ(sent, (QList<QByteArray>{"DELETE " + kGamingPeer, "POST /v1/peers"}));
    // Only the new location's peer remains on the service.
    EXPECT_EQ(service.peers().keys(), QList<QByteArray>{"vpn-privacy-ca"});
    EXPECT_EQ(stored(keys::endpoint), "vpn-privacy-ca");
}

// The system woke up or its network changed: an established connection asks the back end at
// once and takes its answer; anything else asks nothing.
TEST_F(ControllerTest, CheckStatusAsksAtOnceOnlyWhileEstablished) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString status;
        bool established;
    };
    const Case cases[] = {
        {"tunnel gone",
         [this] {
             adapter.reported = statusOf(VpnPhase::error);
             adapter.reported.message = QStringLiteral("No recent encrypted handshake.");
         },
         "error: No recent encrypted handshake.", false},
        {"still up",
         [this] { adapter.reported = statusOf(VpnPhase::connected, "vpn-gaming-sg", kHandshake); },
         "connected", true},
        {"connected without a handshake is no news",
         [this] { adapter.reported = statusOf(VpnPhase::connected, "vpn-gaming-sg"); }, "connected",
         true},
        {"status unreadable", [this] { adapter.fail("getStatus"); },
         "error: " + texts::serviceUnavailable, false},
    };
    startReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapter.failures.clear();
        establish("vpn-gaming-sg");
        c.setUp();
        adapter.calls.clear();
        run(controller().checkStatus());
        EXPECT_EQ(adapter.calls, QStringList{"getStatus"});
        EXPECT_EQ(describe(controller().status()), c.status);
        EXPECT_EQ(controller().status().isEstablished(), c.established);
    }

    adapter.failures.clear();
    // Neither a disconnected nor a connecting status makes checkStatus ask the adapter, as the
    // empty call list below shows.
    push(statusOf(VpnPhase::disconnected));
    adapter.calls.clear();
    run(controller().checkStatus());
    push(statusOf(VpnPhase::connecting, "vpn-gaming-sg"));
    run(controller().checkStatus());
    EXPECT_TRUE(adapter.calls.isEmpty());
}

// A disconnect that starts while the check waits has the newer word.
TEST_F(ControllerTest, ACheckOvertakenByADisconnectLeavesItsStatusAlone) {
    startReady();
    establish("vpn-gaming-sg");
    // The check waits inside getStatus, so the disconnect starts and finishes first.
    adapter.hold("getStatus");
    auto check = controller().checkStatus();
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("getStatus"); }));
    auto stopping = controller().disconnect();
    run(std::move(stopping));
    EXPECT_EQ(describe(controller().status()), "disconnected");
    // The held answer, read only now, would say the tunnel is still up.
    adapter.reported = statusOf(VpnPhase::connected, "vpn-gaming-sg", 1'700'000'000'000);
    adapter.release("getStatus");
    run(std::move(check));
    // The check's late answer leaves the disconnect's status in place.
    EXPECT_EQ(describe(controller().status()), "disconnected");
}

#include "errors.h"
#include "security/desktop_vault.h"
#include "vpn/desktop_vpn_adapter.h"

#include "fake_tunnel_transport.h"
#include "memory_secure_store.h"
#include "peer_fixture.h"
#include "run_task.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vell;
using test::failureOf;

namespace {

constexpr std::chrono::milliseconds kInterval{20};
const QString kWaiting = QStringLiteral("Waiting for an encrypted handshake.");
const QString kNoHandshake =
    QStringLiteral("No recent encrypted handshake. VPN stopped; try another connection.");
const QString kUnavailable =
    QStringLiteral("VPN status is unavailable. Check system network settings.");

Json helperStatus(const char* phase, Json extra = Json::object()) {
    Json status{{"phase", phase}};
    status.update(extra);
    return status;
}

const Json kEndpoint{{"endpoint_id", "vpn-privacy-ca"}};

Json connectedStatus() {
    return helperStatus("connected",
                        {{"endpoint_id", "vpn-privacy-ca"}, {"handshake_at", 1'800'000'000'000}});
}

// Runs the event loop until the condition holds (false after a generous bound).
template <class Condition> bool eventually(Condition condition) {
    return QTest::qWaitFor(condition, 10'000);
}

// Runs the event loop for this many poll intervals.
void waitIntervals(int count) {
    QTest::qWait(static_cast<int>(kInterval.count()) * count);
}

struct DesktopAdapterTest : ::testing::Test {
    test::MemorySecureStore store;
    DesktopKeyVault vault{store};
    test::FakeTunnelTransport transport;
    bool settingsStart = true;
    int settingsOpened = 0;
    DesktopVpnAdapter adapter{vault, transport,
                              [this] {
                                  ++settingsOpened;
                                  return settingsStart;
                              },
                              kInterval};
    QList<VpnStatus> published;
    Subscription subscription =
        adapter.events().listen([this](const VpnStatus& status) { published.append(status); });
    PeerConfig config{test::peerValues(), test::kPeerNow};

    void prepare() {
        transport.answer(helperStatus("disconnected"));
        ASSERT_TRUE(test::run(adapter.prepare()));
    }
    // A session whose tunnel the helper has just started.
    void connect() {
        prepare();
        transport.answer(helperStatus("connecting", kEndpoint));
        test::run(adapter.connect(config, false));
    }
    qsizetype polls() const { return transport.operations().count("status"); }
    // Drops what was published so far, once delivered.
    void forget() {
        QTest::qWait(1);
        published.clear();
    }
    // Lets queued deliveries reach the listener.
    const QList<VpnStatus>& seen() {
        QTest::qWait(1);
        return published;
    }
};

} // namespace

TEST_F(DesktopAdapterTest, NothingReachesTheHelperBeforePrepare) {
    EXPECT_EQ(test::run(adapter.getStatus()).phase, VpnPhase::disconnected);
    EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)), "VPN permission is required");
    test::run(adapter.disconnect());
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_TRUE(seen().isEmpty());
}

TEST_F(DesktopAdapterTest, PrepareStartsTheSessionAndAFailureEndsIt) {
    transport.fail();
    EXPECT_FALSE(test::run(adapter.prepare()));
    EXPECT_TRUE(seen().isEmpty());

    transport.answer(helperStatus("disconnected"));
    EXPECT_TRUE(test::run(adapter.prepare()));
    EXPECT_EQ(transport.requests.back(), Json({{"operation", "hello"}}));
    ASSERT_EQ(seen().size(), 1);
    EXPECT_EQ(published[0].phase, VpnPhase::disconnected);

    for (const Json& answer : {Json(nullptr), helperStatus("tunnelling")}) {
        transport.answer(answer); // an answer that is no status fails the session as well
        EXPECT_FALSE(test::run(adapter.prepare()));
        EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)),
                  "VPN permission is required");
    }
    EXPECT_EQ(seen().size(), 1);
}

TEST_F(DesktopAdapterTest, ConnectSendsTheConfigurationWithTheDeviceKey) {
    for (const bool switching : {false, true}) {
        prepare();
        forget();
        // Connected without a handshake time is shown as connecting.
        transport.answer(helperStatus("connected", kEndpoint));
        test::run(adapter.connect(config, switching));
        const Json expected{{"operation", "connect"},
                            {"config",
                             {{"endpoint_id", "vpn-privacy-ca"},
                              {"endpoint", "198.51.100.1:51820"},
                              {"server_public_key", "key"},
                              {"address", "10.8.0.2/32"},
                              {"ipv6_address", "fd70::2/128"},
                              {"dns", {"10.8.0.1"}},
                              {"allowed_routes", {"0.0.0.0/0", "::/0"}},
                              {"mtu", nullptr},
                              {"persistent_keepalive", nullptr},
                              {"private_key", test::run(vault.privateKey()).toStdString()}}}};
        EXPECT_EQ(transport.requests.back(), expected);
        ASSERT_EQ(seen().size(), 2);
        EXPECT_EQ(published[0].phase, switching ? VpnPhase::switching : VpnPhase::connecting);
        EXPECT_FALSE(published[0].endpointId.has_value());
        EXPECT_EQ(published[1].phase, VpnPhase::connecting);
        EXPECT_EQ(published[1].endpointId, "vpn-privacy-ca");
        EXPECT_FALSE(published[1].message.has_value());
        transport.answer(helperStatus("disconnected"));
        test::run(adapter.disconnect());
    }
}

TEST_F(DesktopAdapterTest, PollPublishesEachStatusUntilTheHelperReportsAnEnd) {
    for (const Json& end : {helperStatus("error", {{"message", kNoHandshake.toStdString()}}),
                            helperStatus("disconnected")}) {
        connect();
        forget();
        const qsizetype before = polls();
        transport.answer(helperStatus("connecting", {{"endpoint_id", "vpn-privacy-ca"},
                                                     {"message", kWaiting.toStdString()}}));
        transport.answer(connectedStatus());
        transport.answer(end);
        transport.answer(helperStatus("disconnected")); // the session ends with the tunnel
        ASSERT_TRUE(eventually([&] { return polls() - before == 3; }));
        waitIntervals(4); // a poll after the end would be unscripted and publish a failure
        EXPECT_EQ(polls() - before, 3);
        ASSERT_EQ(published.size(), 3);
        EXPECT_EQ(published[0].phase, VpnPhase::connecting);
        EXPECT_EQ(published[0].message, kWaiting);
        EXPECT_TRUE(published[1].isEstablished());
        EXPECT_EQ(published[2].phase, vpnPhaseFromName(QString::fromStdString(end["phase"])));
        EXPECT_EQ(published[2].message, json::optionalString(end, "message"));
        test::run(adapter.disconnect());
    }
}

// Once the helper reports that the tunnel ended, the session ends too (no elevated helper idles
// until the user presses a button), without replacing the status shown. A stop it confirms
// leaves nothing for a disconnect to do; one it does not confirm leaves it to the next
// disconnect, which starts a helper to remove what may be left.
TEST_F(DesktopAdapterTest, TheSessionEndsWhenTheHelperReportsTheTunnelEnded) {
    const Json ended = helperStatus("error", {{"message", kNoHandshake.toStdString()}});
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed);
        connect();
        const int closes = transport.closes;
        transport.answer(ended);
        if (confirmed)
            transport.answer(helperStatus("disconnected"));
        else
            transport.fail();
        ASSERT_TRUE(eventually([&] { return transport.closes == closes + 1; }));
        EXPECT_EQ(transport.operations().mid(2), QStringList({"status", "disconnect"}));
        EXPECT_EQ(seen().back().message, kNoHandshake);
        transport.requests.clear();
        if (!confirmed) {
            transport.answer(helperStatus("disconnected"));
            transport.answer(helperStatus("disconnected"));
        }
        test::run(adapter.disconnect());
        EXPECT_EQ(transport.operations(),
                  confirmed ? QStringList() : QStringList({"hello", "disconnect"}));
        EXPECT_EQ(seen().back().phase, VpnPhase::disconnected);
        EXPECT_FALSE(seen().back().message.has_value());
        transport.requests.clear();
    }
}

TEST_F(DesktopAdapterTest, AtMostOnePollIsInFlight) {
    connect();
    const auto gate = transport.hold(connectedStatus());
    ASSERT_TRUE(eventually([&] { return polls() == 1; }));
    waitIntervals(5);
    EXPECT_EQ(polls(), 1);
    // getStatus does not start a second poll either; it returns the status as it stands.
    EXPECT_EQ(test::run(adapter.getStatus()).phase, VpnPhase::connecting);
    EXPECT_EQ(polls(), 1);
    transport.standingStatus = connectedStatus();
    test::FakeTunnelTransport::release(gate);
    EXPECT_TRUE(eventually([&] { return polls() > 2; }));
    EXPECT_TRUE(seen().back().isEstablished());
}

TEST_F(DesktopAdapterTest, GetStatusPollsOnceWhileTheSessionIsUp) {
    connect();
    transport.answer(connectedStatus());
    EXPECT_TRUE(test::run(adapter.getStatus()).isEstablished());
    EXPECT_EQ(polls(), 1);
}

TEST_F(DesktopAdapterTest, AFailedPollPublishesTheErrorAndEndsTheSession) {
    connect();
    transport.fail();
    ASSERT_TRUE(eventually([&] { return !published.isEmpty() && published.back().message; }));
    waitIntervals(4);
    EXPECT_EQ(polls(), 1);
    EXPECT_EQ(published.back().phase, VpnPhase::error);
    EXPECT_EQ(published.back().message, kUnavailable);
    EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)), "VPN permission is required");
    // The helper died with its tunnel perhaps still up: a disconnect starts a new helper, whose
    // broker removes what is left before it answers, and confirms the stop with it.
    transport.requests.clear();
    transport.fail();
    EXPECT_EQ(failureOf<StateError>(adapter.disconnect()), "Could not confirm VPN stopped");
    EXPECT_EQ(seen().back().message, kUnavailable);
    transport.answer(helperStatus("disconnected"));
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    EXPECT_EQ(transport.operations(), QStringList({"hello", "hello", "disconnect"}));
    EXPECT_EQ(seen().back().phase, VpnPhase::disconnected);
    // Then the state is known again: the next disconnect starts nothing.
    test::run(adapter.disconnect());
    EXPECT_EQ(transport.requests.size(), 3U);
}

TEST_F(DesktopAdapterTest, DisconnectStopsTheTunnelAndEndsTheSession) {
    connect();
    const QString stopFailed =
        QStringLiteral("Could not confirm VPN stopped. Open system network settings.");
    transport.answer(helperStatus("error", {{"message", stopFailed.toStdString()}}));
    test::run(adapter.disconnect());
    EXPECT_EQ(transport.requests.back(), Json({{"operation", "disconnect"}}));
    EXPECT_EQ(transport.closes, 1);
    ASSERT_FALSE(seen().isEmpty());
    EXPECT_EQ(published.back().phase, VpnPhase::error);
    EXPECT_EQ(published.back().message, stopFailed);
    waitIntervals(4);
    EXPECT_EQ(polls(), 0);

    // The helper's answer is published as it stands, without the handshake check.
    connect();
    transport.answer(helperStatus("connected", kEndpoint));
    test::run(adapter.disconnect());
    EXPECT_EQ(seen().back().phase, VpnPhase::connected);

    // A failed disconnect ended the session: the tunnel's state is unknown, so the connecting
    // status of before does not stand, and the next disconnect starts a helper to clean up.
    connect();
    transport.fail();
    EXPECT_THROW(test::run(adapter.disconnect()), TransportError);
    EXPECT_EQ(seen().back().phase, VpnPhase::error);
    EXPECT_EQ(seen().back().message, kUnavailable);
    EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)), "VPN permission is required");
    EXPECT_EQ(test::run(adapter.getStatus()).phase, VpnPhase::error);
    transport.requests.clear();
    transport.answer(helperStatus("disconnected"));
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    EXPECT_EQ(transport.operations(), QStringList({"hello", "disconnect"}));
    EXPECT_EQ(seen().back().phase, VpnPhase::disconnected);
}

TEST_F(DesktopAdapterTest, AConnectAnswerAfterDisconnectIsDroppedAndStartsNoPoll) {
    prepare();
    forget();
    const auto gate = transport.hold(helperStatus("connecting", kEndpoint));
    auto connecting = adapter.connect(config, false);
    QTest::qWait(1);
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    test::FakeTunnelTransport::release(gate);
    test::run(std::move(connecting));
    // A new session must not be polled by a timer of the old one.
    prepare();
    waitIntervals(6);
    EXPECT_EQ(transport.operations(), QStringList({"hello", "connect", "disconnect", "hello"}));
    ASSERT_EQ(seen().size(), 3);
    EXPECT_EQ(published[0].phase, VpnPhase::connecting);
    EXPECT_EQ(published[1].phase, VpnPhase::disconnected);
    EXPECT_EQ(published[2].phase, VpnPhase::disconnected);
}

// Cancelled while the helper starts: the session ends once its "hello" is answered, and the
// late answer does not make the adapter ready.
TEST_F(DesktopAdapterTest, ADisconnectWhilePrepareWaitsEndsTheSession) {
    const auto gate = transport.hold(helperStatus("disconnected"));
    auto preparing = adapter.prepare();
    QTest::qWait(1);
    auto stopping = adapter.disconnect();
    test::FakeTunnelTransport::release(gate);
    EXPECT_FALSE(test::run(std::move(preparing)));
    test::run(std::move(stopping));
    EXPECT_EQ(transport.closes, 1);
    EXPECT_EQ(transport.operations(), QStringList({"hello"}));
    EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)), "VPN permission is required");
}

TEST_F(DesktopAdapterTest, ADisconnectWhileTheKeyIsReadEndsTheConnect) {
    prepare();
    forget();
    QPromise<void> unlocked;
    unlocked.start();
    store.readGate = unlocked.future();
    auto connecting = adapter.connect(config, false);
    QTest::qWait(1);
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    unlocked.finish();
    EXPECT_EQ(failureOf<StateError>(std::move(connecting)), "VPN permission is required");
    EXPECT_EQ(transport.operations(), QStringList({"hello", "disconnect"}));
    ASSERT_EQ(seen().size(), 1);
    EXPECT_EQ(published[0].phase, VpnPhase::disconnected);
}

TEST_F(DesktopAdapterTest, ADisconnectAnswerThatIsNoStatusStillEndsTheSession) {
    connect();
    transport.answer(helperStatus("tunnelling"));
    EXPECT_THROW(test::run(adapter.disconnect()), ArgumentError);
    EXPECT_EQ(transport.closes, 1);
    EXPECT_EQ(seen().back().message, kUnavailable);
}

TEST_F(DesktopAdapterTest, APollAnswerAfterDisconnectIsDropped) {
    connect();
    const auto gate = transport.hold(connectedStatus());
    ASSERT_TRUE(eventually([&] { return polls() == 1; }));
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    test::FakeTunnelTransport::release(gate);
    waitIntervals(3);
    EXPECT_EQ(seen().back().phase, VpnPhase::disconnected);
    EXPECT_EQ(polls(), 1);
}

// A refused connect ended the helper session: nothing is polled, the status is disconnected, and
// a disconnect then sends nothing (it would start a new helper, with a new prompt).
TEST_F(DesktopAdapterTest, AFailedConnectEndsTheSession) {
    prepare();
    forget();
    transport.refuse();
    EXPECT_THROW(test::run(adapter.connect(config, true)), HelperRefusal);
    waitIntervals(4);
    EXPECT_EQ(polls(), 0);
    ASSERT_EQ(seen().size(), 2);
    EXPECT_EQ(published[0].phase, VpnPhase::switching);
    EXPECT_EQ(published[1].phase, VpnPhase::disconnected);
    test::run(adapter.disconnect());
    EXPECT_EQ(test::run(adapter.getStatus()).phase, VpnPhase::disconnected);
    EXPECT_EQ(transport.operations(), QStringList({"hello", "connect"}));
    EXPECT_EQ(failureOf<StateError>(adapter.connect(config, false)), "VPN permission is required");
    prepare();

    // A connect left unanswered may have started a tunnel: the next disconnect cleans up.
    forget();
    transport.fail();
    EXPECT_THROW(test::run(adapter.connect(config, false)), TransportError);
    ASSERT_EQ(seen().size(), 2);
    EXPECT_EQ(published[1].message, kUnavailable);
    transport.requests.clear();
    transport.answer(helperStatus("disconnected"));
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    EXPECT_EQ(transport.operations(), QStringList({"hello", "disconnect"}));
    prepare();

    // Without a device key nothing is sent or published.
    forget();
    store.failReads = true;
    EXPECT_THROW(test::run(adapter.connect(config, false)), StorageError);
    EXPECT_EQ(transport.operations().count("connect"), 0);
    EXPECT_TRUE(seen().isEmpty());
}

TEST_F(DesktopAdapterTest, TheDeviceKeyIsResetOnlyWhileDisconnected) {
    const QString first = test::run(adapter.publicKey());
    connect();
    const QString stored = store.entries.value(secure_entries::wireguard);
    EXPECT_EQ(failureOf<StateError>(adapter.rotateKey()),
              "Disconnect before resetting the device key");
    EXPECT_EQ(store.entries.value(secure_entries::wireguard), stored);
    transport.answer(helperStatus("disconnected"));
    test::run(adapter.disconnect());
    const QString rotated = test::run(adapter.rotateKey());
    EXPECT_NE(rotated, first);
    EXPECT_EQ(test::run(adapter.publicKey()), rotated);

    store.entries.insert(secure_entries::session, "{}");
    test::run(adapter.clearCredentials());
    EXPECT_TRUE(store.entries.isEmpty());
}

TEST_F(DesktopAdapterTest, OpenVpnSettingsFailsWhenNothingStarted) {
    test::run(adapter.openVpnSettings());
    settingsStart = false;
    EXPECT_THROW(test::run(adapter.openVpnSettings()), StateError);
    EXPECT_EQ(settingsOpened, 2);
}

TEST(DesktopVpnAdapter, APollThatOutlivesItsAdapterEndsQuietly) {
    for (const bool fails : {false, true}) {
        test::MemorySecureStore store;
        DesktopKeyVault vault(store);
        test::FakeTunnelTransport transport;
        auto adapter = std::make_unique<DesktopVpnAdapter>(
            vault, transport, [] { return true; }, kInterval);
        transport.answer(helperStatus("disconnected"));
        ASSERT_TRUE(test::run(adapter->prepare()));
        transport.answer(helperStatus("connecting", kEndpoint));
        test::run(adapter->connect(PeerConfig(test::peerValues(), test::kPeerNow), false));
        const auto held = transport.hold(connectedStatus(), fails);
        ASSERT_TRUE(eventually([&] { return transport.operations().count("status") == 1; }));
        adapter.reset();
        test::FakeTunnelTransport::release(held);
        waitIntervals(2); // under ASan, a poll resuming into the freed adapter is reported
        EXPECT_EQ(transport.operations(), QStringList({"hello", "connect", "status"}));
    }
}

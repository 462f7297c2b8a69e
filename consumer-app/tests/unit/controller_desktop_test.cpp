#include "controller_fixture.h"
#include "memory_secure_store.h"
#include "security/desktop_vault.h"
#include "vpn/desktop_vpn_adapter.h"
#include "vpn/process_tunnel_transport.h"

using namespace vell;
using namespace vell::test;

namespace {

// The controller over the real desktop adapter and helper process transport, with a fake
// helper program whose tunnel comes up at once.
class DesktopControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        qputenv("VELL_FAKE_HELPER_MODE", "tunnel");
        backEnd = &desktop;
    }
    void TearDown() override {
        // Stopped the way the app stops it, so that no poll is left waiting on the helper.
        try {
            run(desktop.disconnect());
        } catch (...) {
        }
        restart();
        qunsetenv("VELL_FAKE_HELPER_MODE");
    }

    bool established(const QString& endpointId) {
        return waitFor([this, endpointId] {
            return controller().status().isEstablished() &&
                   controller().status().endpointId == endpointId;
        });
    }

    MemorySecureStore secrets;
    DesktopKeyVault vault{secrets};
    ProcessTunnelTransport transport{QStringLiteral(VELL_FAKE_HELPER)};
    DesktopVpnAdapter desktop{vault, transport, [] { return true; }, std::chrono::milliseconds(20)};
};

} // namespace

// The adapter publishes the helper's "hello" status from prepare and its own statuses from
// connect and disconnect; none of them may take the place of a later step of the controller.
TEST_F(DesktopControllerTest, ConnectAndSwitchAnnounceTheirStepsThenTheAdaptersEvents) {
    startReady();
    const QString key = run(vault.publicKey());
    phases.clear();
    // A registration that takes a while, as the first one does with its proof of work.
    service.setFault("/v1/peers", fault(0, 300));
    auto attempt = controller().connect();
    ASSERT_TRUE(waitFor([this] { return service.count("POST", "/v1/peers") == 1; }));
    settle();
    EXPECT_EQ(describe(controller().status()), "connecting");
    EXPECT_TRUE(controller().busy());
    run(std::move(attempt));
    ASSERT_TRUE(established("vpn-gaming-sg"));
    EXPECT_EQ(phases, (QList<VpnPhase>{VpnPhase::awaitingPermission, VpnPhase::connecting,
                                       VpnPhase::connected}));
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), key);

    service.clearFaults();
    phases.clear();
    run(controller().select(endpoint("vpn-privacy-ca")));
    ASSERT_TRUE(established("vpn-privacy-ca"));
    EXPECT_EQ(phases, (QList<VpnPhase>{VpnPhase::disconnecting, VpnPhase::disconnected,
                                       VpnPhase::awaitingPermission, VpnPhase::switching,
                                       VpnPhase::connecting, VpnPhase::connected}));
    EXPECT_EQ(service.peers().keys(), QList<QByteArray>{"vpn-privacy-ca"});
}

// A second connect of the same location while the first one's registration is still on its
// way: the first, superseded, leaves the second one's peer in place, and its tunnel comes up.
TEST_F(DesktopControllerTest, ASecondConnectOfTheSameLocationKeepsItsPeer) {
    startReady();
    devcp::Fault late = fault(0, 1500);
    late.once = true;
    service.setFault("/v1/peers", late);
    auto first = controller().connect();
    ASSERT_TRUE(waitFor([this] { return service.count("POST", "/v1/peers") == 1; }));
    run(controller().disconnect());
    run(controller().connect());
    ASSERT_TRUE(established("vpn-gaming-sg"));
    run(std::move(first));
    EXPECT_EQ(service.peers().value("vpn-gaming-sg"), run(vault.publicKey()));
    settle();
    EXPECT_TRUE(controller().status().isEstablished());
}

// No helper session outlives its use: a connect cancelled right after the press, or one that
// failed at the service before "connect" reached the helper, closes the helper's input.
TEST_F(DesktopControllerTest, NoHelperSessionIdlesAfterACancelOrAFailureAtTheService) {
    startReady();
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath("helper.log");
    qputenv("VELL_FAKE_HELPER_LOG", logPath.toUtf8());
    const auto allEnded = [&logPath] {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QString log = QString::fromUtf8(file.readAll());
        const qsizetype starts = log.count(QStringLiteral("start "));
        return starts > 0 && starts == log.count(QStringLiteral("eof "));
    };

    auto attempt = controller().connect();
    run(controller().disconnect());
    run(std::move(attempt));
    EXPECT_EQ(describe(controller().status()), "disconnected");
    EXPECT_TRUE(waitFor(allEnded)) << "the cancelled session still runs";

    service.setFault("/v1/peers", fault(429));
    run(controller().connect());
    EXPECT_EQ(describe(controller().status()),
              "error: Too many requests. Please try again shortly.");
    EXPECT_TRUE(waitFor(allEnded)) << "the session of the failed connect still runs";
    qunsetenv("VELL_FAKE_HELPER_LOG");
}

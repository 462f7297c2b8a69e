#include "desktop_fixture.h"
#include "desktop_integration.h"
#include "power_broadcast.h"

#include <QWindow>

using namespace vell;
using namespace vell::test;

namespace {

// The integration runs the status check at once on the resume broadcast, while connected only.
TEST_F(DesktopTest, TheResumeBroadcastChecksTheConnectionAtOnce) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, false,
                               {{}, [&] { ++exits; }, std::chrono::milliseconds(300)});
    adapter.calls.clear();
    broadcastPower(PBT_APMRESUMEAUTOMATIC);
    QTest::qWait(300);
    EXPECT_TRUE(adapter.calls.isEmpty());

    establish("vpn-gaming-sg");
    VpnStatus gone = statusOf(VpnPhase::error);
    gone.message = QStringLiteral("No recent encrypted handshake.");
    adapter.reported = gone;
    broadcastPower(PBT_APMRESUMEAUTOMATIC);
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::error; }));
    EXPECT_EQ(adapter.calls, QStringList{"getStatus"});
    EXPECT_EQ(exits, 0);
}

// The tray's entries reach the window and the quit of the integration that holds it.
TEST_F(DesktopTest, TheIntegrationsTrayShowsTheWindowAndQuits) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, true,
                               {{}, [&] { ++exits; }, std::chrono::milliseconds(300)});
    ASSERT_NE(desktop.tray(), nullptr);
    TrayView view(*desktop.tray());
    view.click("Show window");
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    view.click("Quit");
    EXPECT_TRUE(waitFor([&] { return exits == 1; }));
}

} // namespace

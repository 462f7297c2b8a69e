/*
 * Tests DesktopIntegration on the DesktopTest fixture, where DesktopSystem plays the app's
 * surroundings and services() gives the integration an exit callback and a limit on how long quit
 * waits. Each case builds an integration around the fixture's controller and a plain QWindow,
 * drives it through a wake-up, quit, showWindow or the tray, then counts exits and checks the
 * adapter's calls.
 */
#include "desktop_fixture.h"
#include "desktop_integration.h"

#include <QWindow>

using namespace vell;
using namespace vell::test;

namespace {

// The integration runs the status check at once on a wake-up, while connected only.
TEST_F(DesktopTest, AWakeUpChecksTheConnectionAtOnce) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, false,
                               services([&] { ++exits; }, std::chrono::milliseconds(300)));
    settle();
    // Clears the calls made during construction, so the first wake-up is judged by itself.
    adapter.calls.clear();
    system->wake();
    settle();
    // Nothing is connected yet, so the wake-up makes no adapter call.
    EXPECT_TRUE(adapter.calls.isEmpty());

    establish("vpn-gaming-sg");
    VpnStatus gone = statusOf(VpnPhase::error);
    gone.message = QStringLiteral("No recent encrypted handshake.");
    // The next status query reports an error, which the wake-up's check must carry into the
    // controller.
    adapter.reported = gone;
    system->wake();
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::error; }));
    EXPECT_EQ(adapter.calls, QStringList{"getStatus"});
    EXPECT_EQ(exits, 0);
}

// Quit stops the connection and waits for the stop, at most its limit, then exits once.
TEST_F(DesktopTest, QuitDisconnectsFirstAndWaitsBoundedly) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, false,
                               services([&] { ++exits; }, std::chrono::milliseconds(1000)));
    // A quit while disconnected exits once and never calls disconnect.
    run(desktop.quit());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(adapter.calls.contains("disconnect"));

    DesktopIntegration again(controller(), window, false,
                             services([&] { ++exits; }, std::chrono::milliseconds(1000)));
    establish("vpn-gaming-sg");
    adapter.hold("disconnect");
    auto quitting = again.quit();
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("disconnect"); }));
    // A second quit during the first one's held disconnect returns without another exit.
    run(again.quit());
    EXPECT_EQ(exits, 1);
    adapter.release("disconnect");
    // Once the disconnect is released, the first quit completes and exits.
    run(std::move(quitting));
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(controller().status().phase, VpnPhase::disconnected);

    DesktopIntegration stuck(controller(), window, false,
                             services([&] { ++exits; }, std::chrono::milliseconds(300)));
    establish("vpn-gaming-sg");
    adapter.hold("disconnect");
    // With a 300 ms limit, quit stops waiting for the held disconnect and exits anyway.
    run(stuck.quit());
    EXPECT_EQ(exits, 3);
    adapter.release("disconnect");
    // Releases the disconnect and waits for it to finish before teardown.
    ASSERT_TRUE(waitFor([this] { return !controller().busy(); }));
}

TEST_F(DesktopTest, ShowWindowBringsItBackFromHiddenOrMinimised) {
    startReady();
    QWindow window;
    DesktopIntegration desktop(controller(), window, false,
                               services([] {}, std::chrono::milliseconds(300)));
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
    window.showMinimized();
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
    // showWindow must also clear the minimised state, not only make the window visible.
    EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);
    window.hide();
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
}

// The tray's entries reach the window and the quit of the integration that holds it.
TEST_F(DesktopTest, TheIntegrationsTrayShowsTheWindowAndQuits) {
    startReady();
    QWindow window;
    int exits = 0;
    // Passing true asks for a tray, which TrayView then drives by the text of its entries.
    DesktopIntegration desktop(controller(), window, true,
                               services([&] { ++exits; }, std::chrono::milliseconds(300)));
    ASSERT_NE(desktop.tray(), nullptr);
    TrayView view(*desktop.tray());
    view.click("Show window");
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    view.click("Quit");
    EXPECT_TRUE(waitFor([&] { return exits == 1; }));
}

} // namespace

/*
 * Drives the tray icon and the connection notices through the desktop fixture, which pushes
 * statuses, stands in for the VPN adapter and records the calls it gets. TrayView reads the tray's
 * tooltip and menu labels and clicks entries by label. The tests check that the tooltip and the
 * first menu entry follow each phase, and that menu clicks reach the controller or raise the
 * tray's show and quit signals. They also check that Connect without consent only shows the
 * window, and that ConnectionNotices reports only some turns of the connection.
 */
#include "connection_notices.h"
#include "desktop_fixture.h"
#include "status_tray.h"

#include <QSignalSpy>

#include <functional>

using namespace vell;
using namespace vell::test;

namespace {

// The tooltip and the first entry follow the connection's state.
TEST_F(DesktopTest, TheTrayShowsTheStateAndTheMatchingAction) {
    ASSERT_TRUE(StatusTray::available());
    startReady();
    StatusTray tray(controller());
    TrayView view(tray);
    EXPECT_EQ(view.tooltip(), "VellVPN: not connected");
    EXPECT_EQ(view.labels(), (QStringList{"Connect", "Show window", "Quit"}));

    struct Case {
        VpnStatus status;
        QString tooltip;
        QString action;
    };
    VpnStatus failed = statusOf(VpnPhase::error);
    failed.message = QStringLiteral("No recent encrypted handshake.");
    // Connecting and disconnecting offer Disconnect; error and disconnected offer Connect.
    const Case cases[] = {
        {statusOf(VpnPhase::connecting, "vpn-gaming-sg"), "VellVPN: connecting…", "Disconnect"},
        {statusOf(VpnPhase::connected, "vpn-gaming-sg", 1'700'000'000'000), "VellVPN: connected",
         "Disconnect"},
        {failed, "VellVPN: connection error", "Connect"},
        {statusOf(VpnPhase::disconnecting), "VellVPN: disconnecting…", "Disconnect"},
        {statusOf(VpnPhase::disconnected), "VellVPN: not connected", "Connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip.toStdString());
        push(c.status);
        EXPECT_EQ(view.tooltip(), c.tooltip);
        // value(0) gives an empty string on an empty menu, so a missing entry fails the comparison
        // and the loop keeps running.
        EXPECT_EQ(view.labels().value(0), c.action);
    }
}

TEST_F(DesktopTest, TheTrayMenuReachesTheController) {
    startReady();
    StatusTray tray(controller());
    QSignalSpy show(&tray, &StatusTray::showWindowRequested);
    QSignalSpy quit(&tray, &StatusTray::quitRequested);
    TrayView view(tray);

    // The calls made while the fixture started are cleared, so only what the clicks cause is
    // checked.
    adapter.calls.clear();
    view.click("Connect");
    ASSERT_TRUE(waitFor([this] { return adapter.calls.contains("connect vpn-gaming-sg"); }));
    establish("vpn-gaming-sg");
    view.click("Disconnect");
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::disconnected; }));
    EXPECT_TRUE(adapter.calls.contains("disconnect"));

    view.click("Show window");
    EXPECT_TRUE(waitFor([&] { return show.count() == 1; }));
    view.click("Quit");
    EXPECT_TRUE(waitFor([&] { return quit.count() == 1; }));
}

// Consent is asked in the window: without it, Connect shows the window and starts nothing.
TEST_F(DesktopTest, ConnectWithoutConsentShowsTheWindow) {
    store(keys::persona, QStringLiteral("gaming"));
    start();
    StatusTray tray(controller());
    QSignalSpy show(&tray, &StatusTray::showWindowRequested);
    TrayView view(tray);
    adapter.calls.clear();
    view.click("Connect");
    EXPECT_TRUE(waitFor([&] { return show.count() == 1; }));
    // Letting queued work run first means a call that would have been made a little later is still
    // caught.
    settle();
    EXPECT_TRUE(adapter.calls.isEmpty());
}

// Each turn of the connection, driven as it happens, and the notices it gives.
TEST_F(DesktopTest, NoticesForTheRightTurnsOnly) {
    startReady();
    QStringList notices;
    ConnectionNotices watch(controller(), [&](const QString& title, const QString& body) {
        notices.append(title + " | " + body);
    });
    VpnStatus gone = statusOf(VpnPhase::error);
    gone.message = QStringLiteral("No recent encrypted handshake. VPN stopped.");
    VpnStatus waiting = statusOf(VpnPhase::connecting, "vpn-gaming-sg");
    waiting.message = QStringLiteral("Waiting for a handshake.");

    struct Case {
        const char* name;
        std::function<void()> steps;
        QStringList expected;
    };
    // The cases share one controller and run in order, each starting where the last one ended.
    // Where a step needs a connection first, notices are cleared after establishing it, so only
    // the turn under test counts. For example, the first case establishes twice and expects one
    // notice.
    const Case cases[] = {
        {"established, and reported again",
         [&] {
             run(controller().connect());
             establish("vpn-gaming-sg");
             establish("vpn-gaming-sg");
         },
         {"VellVPN connected | Your connection is protected."}},
        {"the user's disconnect", [&] { run(controller().disconnect()); }, {}},
        {"a handshake late, then back",
         [&] {
             establish("vpn-gaming-sg");
             notices.clear();
             push(waiting);
             establish("vpn-gaming-sg");
         },
         {}},
        {"ended by the back end",
         [&] { push(gone); },
         {"VellVPN disconnected | No recent encrypted handshake. VPN stopped."}},
        {"ended silently",
         [&] {
             establish("vpn-gaming-sg");
             notices.clear();
             push(statusOf(VpnPhase::disconnected));
         },
         {"VellVPN disconnected | The VPN connection ended."}},
        {"an attempt fails",
         [&] {
             // The adapter's connect fails for this attempt only; clearing the failures lets later
             // cases connect normally.
             adapter.fail("connect");
             run(controller().connect());
             adapter.failures.clear();
         },
         {"VellVPN connection failed | " + texts::tunnelFailed}},
        {"a refused permission is the user's answer",
         [&] {
             // A refused permission gives no notice, and it is restored right after, so the last
             // case leaves the adapter as it found it.
             adapter.permission = false;
             run(controller().connect());
             adapter.permission = true;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        c.steps();
        settle();
        EXPECT_EQ(notices, c.expected);
    }
}

} // namespace

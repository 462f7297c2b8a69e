#include "desktop_fixture.h"
#include "desktop_integration.h"
#include "desktop_notifier.h"
#include "desktop_services.h"
#include "sleep_watch.h"
#include "status_tray.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QWindow>

using namespace vell;
using namespace vell::test;

namespace vell::test {
extern DesktopServices* desktopServices;
extern QString busAddress;
} // namespace vell::test

namespace {

// Through the notification service: title, body (markup-escaped), and each notice in the place
// of the one before.
TEST_F(DesktopTest, TheNotifierSendsToTheNotificationService) {
    DesktopNotifier notifier;
    notifier.notify(QStringLiteral("VellVPN connected"), QStringLiteral("Your connection <b>"));
    ASSERT_TRUE(waitFor([] { return desktopServices->received().notifications.size() == 1; }));
    QTest::qWait(100);
    notifier.notify(QStringLiteral("VellVPN disconnected"), QStringLiteral("The VPN ended."));
    ASSERT_TRUE(waitFor([] { return desktopServices->received().notifications.size() == 2; }));
    const Received received = desktopServices->received();
    EXPECT_EQ(received.notifications, (QStringList{"VellVPN connected | Your connection &lt;b&gt;",
                                                   "VellVPN disconnected | The VPN ended."}));
    EXPECT_EQ(received.replaces, (QList<uint>{0, 41}));
}

// The login manager's stand-in on a private bus given by address, as the system bus would be.
class WakeTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        _system = QDBusConnection::connectToBus(busAddress, QStringLiteral("as-system"));
        _login = QDBusConnection::connectToBus(busAddress, QStringLiteral("fake-login1"));
        _stranger = QDBusConnection::connectToBus(busAddress, QStringLiteral("stranger"));
        ASSERT_TRUE(_login.registerService(QStringLiteral("org.freedesktop.login1")));
    }
    void TearDown() override {
        _login.unregisterService(QStringLiteral("org.freedesktop.login1"));
        for (const char* name : {"as-system", "fake-login1", "stranger"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
        DesktopTest::TearDown();
    }
    static void prepareForSleep(QDBusConnection& from, bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        ASSERT_TRUE(from.send(signal));
    }

    QDBusConnection _bus = QDBusConnection::sessionBus();
    QDBusConnection _system{QString()};
    QDBusConnection _login{QString()};
    QDBusConnection _stranger{QString()};
};

TEST_F(WakeTest, OnlyTheLoginManagersWakeUpCounts) {
    SleepWatch watch({_bus, _system});
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    settle();
    prepareForSleep(_login, true);
    prepareForSleep(_stranger, false);
    EXPECT_FALSE(resumed.wait(300));
    prepareForSleep(_login, false);
    ASSERT_TRUE(resumed.wait(5000));
    EXPECT_EQ(resumed.count(), 1);
}

// The integration runs the status check at once on a wake-up, while connected only.
TEST_F(WakeTest, AWakeUpChecksTheConnectionAtOnce) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, false,
                               {{_bus, _system}, [&] { ++exits; }, std::chrono::milliseconds(300)});
    settle();
    adapter.calls.clear();
    prepareForSleep(_login, false);
    settle();
    EXPECT_TRUE(adapter.calls.isEmpty());

    establish("vpn-gaming-sg");
    VpnStatus gone = statusOf(VpnPhase::error);
    gone.message = QStringLiteral("No recent encrypted handshake.");
    adapter.reported = gone;
    prepareForSleep(_login, false);
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::error; }));
    EXPECT_EQ(adapter.calls, QStringList{"getStatus"});
    EXPECT_EQ(exits, 0);
}

// Quit stops the connection and waits for the stop, at most its limit, then exits once.
TEST_F(WakeTest, QuitDisconnectsFirstAndWaitsBoundedly) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(
        controller(), window, false,
        {{_bus, _system}, [&] { ++exits; }, std::chrono::milliseconds(1000)});
    run(desktop.quit());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(adapter.calls.contains("disconnect"));

    DesktopIntegration again(controller(), window, false,
                             {{_bus, _system}, [&] { ++exits; }, std::chrono::milliseconds(1000)});
    establish("vpn-gaming-sg");
    adapter.hold("disconnect");
    auto quitting = again.quit();
    ASSERT_TRUE(waitFor([this] { return adapter.waiting("disconnect"); }));
    run(again.quit());
    EXPECT_EQ(exits, 1);
    adapter.release("disconnect");
    run(std::move(quitting));
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(controller().status().phase, VpnPhase::disconnected);

    DesktopIntegration stuck(controller(), window, false,
                             {{_bus, _system}, [&] { ++exits; }, std::chrono::milliseconds(300)});
    establish("vpn-gaming-sg");
    adapter.hold("disconnect");
    run(stuck.quit());
    EXPECT_EQ(exits, 3);
    adapter.release("disconnect");
    ASSERT_TRUE(waitFor([this] { return !controller().busy(); }));
}

TEST_F(WakeTest, ShowWindowBringsItBackFromHiddenOrMinimised) {
    startReady();
    QWindow window;
    DesktopIntegration desktop(controller(), window, false,
                               {{_bus, _system}, [] {}, std::chrono::milliseconds(300)});
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
    window.showMinimized();
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowStates() & Qt::WindowMinimized);
    window.hide();
    desktop.showWindow();
    EXPECT_TRUE(window.isVisible());
}

} // namespace

namespace {

// The tray's entries reach the window and the quit of the integration that holds it.
TEST_F(WakeTest, TheIntegrationsTrayShowsTheWindowAndQuits) {
    startReady();
    QWindow window;
    int exits = 0;
    DesktopIntegration desktop(controller(), window, true,
                               {{_bus, _system}, [&] { ++exits; }, std::chrono::milliseconds(300)});
    ASSERT_NE(desktop.tray(), nullptr);
    TrayView view(*desktop.tray());
    view.click("Show window");
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    view.click("Quit");
    EXPECT_TRUE(waitFor([&] { return exits == 1; }));
}

} // namespace

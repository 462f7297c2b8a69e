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
// Defined and set up by the test main before any case runs.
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
    // Lets the reply to the first Notify reach the notifier. That reply carries the id 1 + 40 =
    // 41, and the second notice can name it as the one it replaces only once it has arrived.
    QTest::qWait(100);
    notifier.notify(QStringLiteral("VellVPN disconnected"), QStringLiteral("The VPN ended."));
    ASSERT_TRUE(waitFor([] { return desktopServices->received().notifications.size() == 2; }));
    const Received received = desktopServices->received();
    EXPECT_EQ(received.notifications, (QStringList{"VellVPN connected | Your connection &lt;b&gt;",
                                                   "VellVPN disconnected | The VPN ended."}));
    EXPECT_EQ(received.replaces, (QList<uint>{0, 41}));
}

// A wake-up announced by another sender on the system bus does not count.
TEST_F(DesktopTest, OnlyTheLoginManagersWakeUpCounts) {
    SleepWatch watch(system->channels());
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    settle();
    // Sleep comes first, so that a PrepareForSleep(false) would read as a resume the watch could
    // act on.
    system->sleep();
    QDBusConnection stranger =
        QDBusConnection::connectToBus(busAddress, QStringLiteral("stranger"));
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << false;
    EXPECT_TRUE(stranger.send(signal));
    // The stranger does not own the login manager's name, so its signal must bring no resume
    // within 300 ms.
    EXPECT_FALSE(resumed.wait(300));
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    system->wake();
    ASSERT_TRUE(resumed.wait(5000));
    // A count of one also shows that the stranger's signal was not counted late.
    EXPECT_EQ(resumed.count(), 1);
}

} // namespace

#include "connection_notices.h"
#include "controller_fixture.h"
#include "desktop_integration.h"
#include "desktop_notifier.h"
#include "desktop_services.h"
#include "sleep_watch.h"
#include "status_tray.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QWindow>

using namespace vell;
using namespace vell::test;

namespace vell::test {
extern DesktopServices* desktopServices;
extern QString busAddress;
} // namespace vell::test

namespace {

// A call answered while the event loop runs, so that the app's own objects, on this thread,
// can answer it.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
    QDBusPendingCall pending = bus.asyncCall(message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000));
    return pending.reply();
}

struct MenuItem {
    int id;
    QString label;
    bool enabled;
};

// The top level of a dbusmenu layout: (ia{sv}av), each child a variant holding the same.
QList<MenuItem> menuItems(const QDBusArgument& layout) {
    QList<MenuItem> items;
    layout.beginStructure();
    int rootId = 0;
    QVariantMap rootProperties;
    layout >> rootId >> rootProperties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const auto childArgument = child.variant().value<QDBusArgument>();
        childArgument.beginStructure();
        MenuItem item{};
        QVariantMap properties;
        childArgument >> item.id >> properties;
        childArgument.endStructure();
        if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
            continue;
        item.label = properties.value(QStringLiteral("label")).toString();
        item.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
        items.append(item);
    }
    layout.endArray();
    layout.endStructure();
    return items;
}

class DesktopTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        desktopServices->clear();
    }

    // The registered item's service: a tray made now registers with the watcher.
    QString registeredItem() {
        EXPECT_TRUE(waitFor([] { return !desktopServices->received().items.isEmpty(); }));
        const QStringList items = desktopServices->received().items;
        return items.isEmpty() ? QString() : items.last();
    }
    QVariant itemProperty(const QString& item, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            item, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const QDBusMessage reply = call(_bus, get);
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    QString tooltip(const QString& item) {
        const auto argument = itemProperty(item, QStringLiteral("ToolTip")).value<QDBusArgument>();
        QString icon;
        QString title;
        QString text;
        argument.beginStructure();
        argument >> icon;
        argument.beginArray();
        while (!argument.atEnd()) {
            int width = 0;
            int height = 0;
            QByteArray data;
            argument.beginStructure();
            argument >> width >> height >> data;
            argument.endStructure();
        }
        argument.endArray();
        argument >> title >> text;
        argument.endStructure();
        return title;
    }
    QList<MenuItem> menu(const QString& item) {
        const QString path =
            itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        QDBusMessage get = QDBusMessage::createMethodCall(
            item, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
        get << 0 << -1 << QStringList();
        const QDBusMessage reply = call(_bus, get);
        if (reply.arguments().size() != 2) return {};
        return menuItems(reply.arguments().at(1).value<QDBusArgument>());
    }
    QStringList labels(const QString& item) {
        QStringList result;
        for (const MenuItem& entry : menu(item))
            result.append(entry.label + (entry.enabled ? "" : " (disabled)"));
        return result;
    }
    // A click on the menu entry with this label, as the desktop's tray host sends it.
    void click(const QString& item, const QString& label) {
        const QString path =
            itemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        for (const MenuItem& entry : menu(item)) {
            if (entry.label != label) continue;
            QDBusMessage event = QDBusMessage::createMethodCall(
                item, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
            event << entry.id << QStringLiteral("clicked")
                  << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
            call(_bus, event);
            return;
        }
        ADD_FAILURE() << "no menu entry " << label.toStdString();
    }

    QDBusConnection _bus = QDBusConnection::sessionBus();
};

// Labels in the desktop's form: Qt writes the mnemonic marker as "_".
TEST_F(DesktopTest, TheTrayShowsTheStateAndTheMatchingAction) {
    ASSERT_TRUE(StatusTray::available());
    startReady();
    StatusTray tray(controller());
    const QString item = registeredItem();
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(tooltip(item), "VellVPN: not connected");
    EXPECT_EQ(labels(item), (QStringList{"Connect", "Show window", "Quit"}));

    struct Case {
        VpnStatus status;
        QString tooltip;
        QString action;
    };
    VpnStatus failed = statusOf(VpnPhase::error);
    failed.message = QStringLiteral("No recent encrypted handshake.");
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
        EXPECT_EQ(tooltip(item), c.tooltip);
        EXPECT_EQ(labels(item).value(0), c.action);
    }
}

TEST_F(DesktopTest, TheTrayMenuReachesTheController) {
    startReady();
    StatusTray tray(controller());
    QSignalSpy show(&tray, &StatusTray::showWindowRequested);
    QSignalSpy quit(&tray, &StatusTray::quitRequested);
    const QString item = registeredItem();

    adapter.calls.clear();
    click(item, "Connect");
    ASSERT_TRUE(waitFor([this] { return adapter.calls.contains("connect vpn-gaming-sg"); }));
    establish("vpn-gaming-sg");
    click(item, "Disconnect");
    ASSERT_TRUE(waitFor([this] { return controller().status().phase == VpnPhase::disconnected; }));
    EXPECT_TRUE(adapter.calls.contains("disconnect"));

    click(item, "Show window");
    EXPECT_TRUE(waitFor([&] { return show.count() == 1; }));
    click(item, "Quit");
    EXPECT_TRUE(waitFor([&] { return quit.count() == 1; }));
}

// Consent is asked in the window: without it, Connect shows the window and starts nothing.
TEST_F(DesktopTest, ConnectWithoutConsentShowsTheWindow) {
    store(keys::persona, QStringLiteral("gaming"));
    start();
    StatusTray tray(controller());
    QSignalSpy show(&tray, &StatusTray::showWindowRequested);
    const QString item = registeredItem();
    adapter.calls.clear();
    click(item, "Connect");
    EXPECT_TRUE(waitFor([&] { return show.count() == 1; }));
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
             adapter.fail("connect");
             run(controller().connect());
             adapter.failures.clear();
         },
         {"VellVPN connection failed | " + texts::tunnelFailed}},
        {"a refused permission is the user's answer",
         [&] {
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
    const QString item = registeredItem();
    click(item, "Show window");
    EXPECT_TRUE(waitFor([&] { return window.isVisible(); }));
    click(item, "Quit");
    EXPECT_TRUE(waitFor([&] { return exits == 1; }));
}

} // namespace

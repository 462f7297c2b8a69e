#include "desktop_view.h"

#include "desktop_services.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>
#include <gtest/gtest.h>

namespace vell::test {

extern DesktopServices* desktopServices;
extern QString busAddress;

namespace {

const QString kLoginManager = QStringLiteral("org.freedesktop.login1");

// A call answered while the event loop runs, so that the app's own objects, on this thread,
// can answer it.
QDBusMessage call(const QDBusConnection& bus, const QDBusMessage& message) {
    QDBusPendingCall pending = bus.asyncCall(message);
    // After 5 s the expectation fails, and callers check the reply's arguments before they use
    // them.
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
    // The root's id and properties are read only to reach its children.
    layout >> rootId >> rootProperties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        // Each child is a variant wrapping its own structure. Only its id and properties are read,
        // so deeper entries are never listed.
        const auto childArgument = child.variant().value<QDBusArgument>();
        childArgument.beginStructure();
        MenuItem item{};
        QVariantMap properties;
        childArgument >> item.id >> properties;
        childArgument.endStructure();
        if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
            continue;
        item.label = properties.value(QStringLiteral("label")).toString();
        // An entry without an enabled property counts as enabled.
        item.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
        items.append(item);
    }
    layout.endArray();
    layout.endStructure();
    return items;
}

} // namespace

// The item the tray registered with the watcher: a tray made now registers there.
struct TrayView::Native {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QString item;

    // Reads one item property through Properties.Get. The reply's single argument is a variant,
    // unwrapped here, and a reply with no arguments, such as an error, gives an invalid QVariant.
    QVariant property(const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            item, QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const QDBusMessage reply = call(bus, get);
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    // Menu holds an object path, and the item's service serves the dbusmenu object at that path.
    QString menuPath() { return property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(); }
    QList<MenuItem> menu() {
        QDBusMessage get = QDBusMessage::createMethodCall(item, menuPath(),
                                                          QStringLiteral("com.canonical.dbusmenu"),
                                                          QStringLiteral("GetLayout"));
        // Parent 0 is the root, depth -1 asks for the whole tree, and an empty name list asks for
        // every property.
        get << 0 << -1 << QStringList();
        const QDBusMessage reply = call(bus, get);
        // GetLayout answers with a revision and the layout; any other reply gives an empty menu.
        if (reply.arguments().size() != 2) return {};
        return menuItems(reply.arguments().at(1).value<QDBusArgument>());
    }
};

TrayView::TrayView(StatusTray&) : _native(std::make_unique<Native>()) {
    EXPECT_TRUE(QTest::qWaitFor([] { return !desktopServices->received().items.isEmpty(); }, 5000));
    const QStringList items = desktopServices->received().items;
    // The newest registration is taken. Because reset empties the list before each case, it
    // belongs to this case's tray.
    if (!items.isEmpty()) _native->item = items.last();
}

TrayView::~TrayView() = default;

void TrayView::reset() {
    desktopServices->clear();
}

QString TrayView::tooltip() {
    // ToolTip is (sa(iiay)ss): an icon name, the icon pixmaps, a title and a text.
    const auto argument = _native->property(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString icon;
    QString title;
    QString text;
    argument.beginStructure();
    argument >> icon;
    argument.beginArray();
    // Every pixmap has to be read through, because the title and text come after the array.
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
    // Only the title is returned; the icon and the text are dropped.
    return title;
}

QStringList TrayView::labels() {
    QStringList result;
    for (const MenuItem& entry : _native->menu())
        result.append(entry.label + (entry.enabled ? "" : " (disabled)"));
    return result;
}

// As the desktop's tray host sends a click.
void TrayView::click(const QString& label) {
    // The menu is fetched afresh, so the id sent matches the current layout.
    const QString path = _native->menuPath();
    for (const MenuItem& entry : _native->menu()) {
        if (entry.label != label) continue;
        QDBusMessage event = QDBusMessage::createMethodCall(
            _native->item, path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
        // A dbusmenu Event carries the item id, the event type, a variant of data and a timestamp.
        event << entry.id << QStringLiteral("clicked")
              << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
        call(_native->bus, event);
        return;
    }
    ADD_FAILURE() << "no menu entry " << label.toStdString();
}

// The private bus also serves as the system bus, where the login manager's stand-in announces the
// turns.
struct DesktopSystem::Native {
    // Two connections to the one private bus. as-system serves the app as its system bus, and
    // fake-login1 owns the login manager's name, so the signals it sends come from that owner.
    QDBusConnection system = QDBusConnection::connectToBus(busAddress, QStringLiteral("as-system"));
    QDBusConnection login =
        QDBusConnection::connectToBus(busAddress, QStringLiteral("fake-login1"));

    void prepareForSleep(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        EXPECT_TRUE(login.send(signal));
    }
};

DesktopSystem::DesktopSystem() : _native(std::make_unique<Native>()) {
    // A PrepareForSleep from a connection that does not own this name is not counted as the login
    // manager's.
    EXPECT_TRUE(_native->login.registerService(kLoginManager));
}

DesktopSystem::~DesktopSystem() {
    // The name is released while its connection is still open.
    _native->login.unregisterService(kLoginManager);
    _native.reset();
    for (const char* name : {"as-system", "fake-login1"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
}

DesktopChannels DesktopSystem::channels() const {
    // The session bus and the as-system connection, both on the one private bus.
    return {QDBusConnection::sessionBus(), _native->system};
}

void DesktopSystem::sleep() {
    // true announces the turn into sleep, and false, sent by wake, the return that SleepWatch
    // reports as resumed.
    _native->prepareForSleep(true);
}

void DesktopSystem::wake() {
    _native->prepareForSleep(false);
}

} // namespace vell::test

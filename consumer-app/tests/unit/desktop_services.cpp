/*
 * Runs fake D-Bus status-notifier watcher and notification services on a thread of their own,
 * connected to the bus at the given address under a fixed connection name. Both fakes share the
 * object's mutex and its record of what was received. The constructor blocks until registration
 * ends on that thread and throws if any step fails; the destructor drops the bus connection and
 * then stops the thread.
 */
#include "desktop_services.h"

#include <QMetaObject>

#include <stdexcept>

namespace vell::test {

namespace {

const QString kConnectionName = QStringLiteral("desktop-services");
// Exports every slot and property of each registered object over D-Bus.
constexpr QDBusConnection::RegisterOptions kExported =
    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;

} // namespace

DesktopServices::DesktopServices(const QString& address) {
    _thread.start();
    // Each fake is created here and then moved to _thread, so its slots and the bus work run
    // there.
    _watcher = std::make_unique<FakeWatcher>(_mutex, _received);
    _notifications = std::make_unique<FakeNotifications>(_mutex, _received);
    _watcher->moveToThread(&_thread);
    _notifications->moveToThread(&_thread);
    bool registered = false;
    // BlockingQueuedConnection runs the lambda on the watcher's thread and waits for it, which
    // keeps the captured address and registered valid while it runs.
    QMetaObject::invokeMethod(
        _watcher.get(),
        [&] {
            QDBusConnection bus = QDBusConnection::connectToBus(address, kConnectionName);
            // The && chain stops at the first step that fails, leaving registered false.
            registered = bus.registerObject(QStringLiteral("/StatusNotifierWatcher"),
                                            _watcher.get(), kExported) &&
                         bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")) &&
                         bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            _notifications.get(), kExported) &&
                         bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
        },
        Qt::BlockingQueuedConnection);
    if (!registered) throw std::runtime_error("the stand-in services could not register");
}

DesktopServices::~DesktopServices() {
    // The bus connection is dropped before the thread that served it is stopped.
    QDBusConnection::disconnectFromBus(kConnectionName);
    _thread.quit();
    _thread.wait();
}

} // namespace vell::test

#pragma once

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <memory>

namespace vell::test {

// What the stand-ins received, read from the test's thread.
struct Received {
    QStringList items;         // services registered with the watcher
    QStringList notifications; // "title | body" of each Notify
    QList<uint> replaces;      // the replaces_id of each Notify
};

// The desktop's tray host: a StatusNotifierWatcher with a host registered.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    FakeWatcher(QMutex& mutex, Received& received) : _mutex(mutex), _received(received) {}
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service) {
        QMutexLocker lock(&_mutex);
        _received.items.append(service);
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    QMutex& _mutex;
    Received& _received;
};

// The freedesktop notification service.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    FakeNotifications(QMutex& mutex, Received& received) : _mutex(mutex), _received(received) {}

public slots:
    uint Notify(const QString&, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        QMutexLocker lock(&_mutex);
        _received.notifications.append(summary + " | " + body);
        _received.replaces.append(replacesId);
        return static_cast<uint>(_received.notifications.size()) + 40;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QMutex& _mutex;
    Received& _received;
};

// The stand-ins on a thread of their own, so that the app's blocking calls (Qt's tray asks the
// watcher synchronously) are answered while the test's thread waits.
class DesktopServices {
public:
    explicit DesktopServices(const QString& address);
    ~DesktopServices();

    Received received() const {
        QMutexLocker lock(&_mutex);
        return _received;
    }
    void clear() {
        QMutexLocker lock(&_mutex);
        _received = {};
    }

private:
    mutable QMutex _mutex;
    Received _received;
    QThread _thread;
    std::unique_ptr<FakeWatcher> _watcher;
    std::unique_ptr<FakeNotifications> _notifications;
};

} // namespace vell::test

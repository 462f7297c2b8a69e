#pragma once

#include <QDBusConnection>

namespace vell {

// Where the desktop's services are reached on Linux: the session bus (the tray's host and the
// notification service) and the system bus (the login manager). Tests give buses of their own.
struct DesktopChannels {
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    QDBusConnection systemBus = QDBusConnection::systemBus();
};

} // namespace vell

#include "sleep_watch.h"

namespace vell {

SleepWatch::SleepWatch(QDBusConnection bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(_prepareForSleep(bool)));
}

void SleepWatch::_prepareForSleep(bool sleeping) {
    if (!sleeping) emit resumed();
}

} // namespace vell

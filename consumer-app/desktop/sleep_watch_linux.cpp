/*
 * Subscribes on the given system bus to the login manager's PrepareForSleep signal and routes it
 * to _prepareForSleep, which emits resumed only on false.
 */
#include "sleep_watch.h"

namespace vell {

struct SleepWatch::Native {};

SleepWatch::SleepWatch(const DesktopChannels& channels, QObject* parent) : QObject(parent) {
    QDBusConnection bus = channels.systemBus;
    // Without a system bus connection the watch never emits resumed.
    if (!bus.isConnected()) return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(_prepareForSleep(bool)));
}

SleepWatch::~SleepWatch() = default;

} // namespace vell

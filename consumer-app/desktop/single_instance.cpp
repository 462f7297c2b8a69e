#include "single_instance.h"

#include "desktop_limits.h"

#include <QDeadlineTimer>
#include <QThread>

namespace vell {

namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

} // namespace

SingleInstance::SingleInstance(InstancePlace place, QObject* parent)
    : QObject(parent), _place(std::move(place)), _lock(_place.lockFile) {
    // Held for the whole run, so never stale by age; only when its process is gone.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds limit) {
    if (_place.lockFile.isEmpty()) return Claim::unusable;
    const QDeadlineTimer deadline(limit);
    while (true) {
        if (_lock.tryLock(0)) {
            // Holding the lock makes this the instance, even should listening fail; later starts
            // then wait for their limit and say so.
            _listen();
            return Claim::first;
        }
        // A second instance beside this one would fight it over the machine's one broker.
        if (_lock.error() != QLockFile::LockFailedError) return Claim::unusable;
        // The other instance may hold the lock but not listen yet: ask again until the limit.
        if (askToShow(_place.serverName,
                      std::min(desktop_limits::kInstanceConnectLimit,
                               std::chrono::milliseconds(deadline.remainingTime()))))
            return Claim::handedOver;
        if (deadline.hasExpired()) return Claim::unanswered;
        QThread::msleep(static_cast<unsigned long>(kRetryPause.count()));
    }
}

void SingleInstance::_listen() {
    _listener = std::make_unique<InstanceListener>(_place.serverName);
    QObject::connect(_listener.get(), &InstanceListener::showRequested, this,
                     &SingleInstance::showRequested);
}

} // namespace vell

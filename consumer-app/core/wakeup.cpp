/*
 * Arming records the waiting coroutine and starts a one-shot precise timer. Whichever comes first,
 * wake or timeout, resumes the coroutine once through the event loop.
 */
#include "wakeup.h"

#include <utility>

namespace vell {

Wakeup::Wakeup() {
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, [this] { _resume(false); });
}

void Wakeup::_arm(std::coroutine_handle<> waiter, std::chrono::milliseconds limit) {
    _waiter = waiter;
    _woken = false;
    _timer.start(limit);
}

// Clearing the handle first turns a later wake or timeout into a no-op, so the waiter resumes only
// once.
void Wakeup::_resume(bool woken) {
    if (!_waiter) return;
    const std::coroutine_handle<> waiter = std::exchange(_waiter, nullptr);
    _timer.stop();
    _woken = woken;
    QMetaObject::invokeMethod(
        this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace vell

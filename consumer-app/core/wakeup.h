#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>

namespace vell {

// Lets one coroutine at a time wait until something it watches happens (wake) or its time runs
// out. The resumption is posted, never run inside the signal that woke it, so the waiter never
// runs in the middle of the object it watches.
class Wakeup : public QObject {
    Q_OBJECT
public:
    Wakeup();

    struct Wait {
        Wakeup* wakeup;
        std::chrono::milliseconds limit;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { wakeup->_arm(waiter, limit); }
        // False when the limit ran out first.
        bool await_resume() const noexcept { return wakeup->_woken; }
    };
    Wait next(std::chrono::milliseconds limit) { return Wait{this, limit}; }

    // Resumes the waiter, if there is one.
    void wake() { _resume(true); }

private:
    void _arm(std::coroutine_handle<> waiter, std::chrono::milliseconds limit);
    void _resume(bool woken);

    QTimer _timer;
    std::coroutine_handle<> _waiter;
    bool _woken = false;
};

} // namespace vell

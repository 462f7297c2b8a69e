#pragma once

#include <QCoroTask>

#include <coroutine>
#include <exception>

namespace vell {

namespace detail {

// A coroutine that nobody awaits: it runs at once and frees itself at its end. A failure that
// reached that end would have no one to go to, so it ends the program rather than vanish.
struct DetachedRun {
    struct promise_type {
        DetachedRun get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
    };
};

} // namespace detail

// Lets a task that nobody awaits run to its end on the event loop. Its failure, whatever it is,
// is dropped here: nothing may escape into Qt, and the caller has already moved on.
template <class T> void detached(QCoro::Task<T> task) {
    [](QCoro::Task<T> running) -> detail::DetachedRun {
        try {
            co_await running;
        } catch (...) {
        }
    }(std::move(task));
}

} // namespace vell

#pragma once

#include <QCoroTask>

namespace vell {

// Lets a task that nobody awaits run to its end on the event loop. Its failure, whatever it is,
// is dropped here: nothing may escape into Qt, and the caller has already moved on.
template <class T> void detached(QCoro::Task<T> task) {
    [](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (...) {
        }
    }(std::move(task));
}

} // namespace vell

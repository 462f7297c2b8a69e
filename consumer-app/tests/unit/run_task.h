#pragma once

#include "errors.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

namespace vell::test {

// Runs the event loop until the task ends and rethrows its failure (QCoro::waitFor would
// never return from a task that throws).
template <class T> T run(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = wrapper();
    if (!done) loop.exec();
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The text of the Error the task ends with, or "no failure"; a failure of another kind
// propagates.
template <class Error = AppError, class T> QString failureOf(QCoro::Task<T> task) {
    try {
        run(std::move(task));
    } catch (const Error& error) {
        return error.text();
    }
    return QStringLiteral("no failure");
}

} // namespace vell::test

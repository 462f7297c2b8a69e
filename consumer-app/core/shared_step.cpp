#include "shared_step.h"

#include <QCoroFuture>

#include <exception>

namespace vell {

QCoro::Task<> SharedStep::run(std::function<QCoro::Task<>()> body) {
    if (!_current) {
        auto promise = std::make_shared<QPromise<void>>();
        _current = promise;
        promise->start();
        // Runs detached; every caller, this one included, awaits the shared future.
        [](std::function<QCoro::Task<>()> work,
           std::shared_ptr<QPromise<void>> done) -> QCoro::Task<> {
            try {
                co_await work();
            } catch (...) {
                done->setException(std::current_exception());
            }
            done->finish();
        }(std::move(body), promise);
    }
    co_await _await(_current);
}

QCoro::Task<> SharedStep::join() {
    if (_current) co_await _await(_current);
}

QCoro::Task<> SharedStep::_await(std::shared_ptr<QPromise<void>> step) {
    // Whoever sees the run end frees the slot, unless a newer run already took it.
    try {
        co_await step->future();
    } catch (...) {
        if (_current == step) _current.reset();
        throw;
    }
    if (_current == step) _current.reset();
}

} // namespace vell

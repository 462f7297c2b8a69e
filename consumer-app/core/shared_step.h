#pragma once

#include <QCoroTask>
#include <QPromise>

#include <functional>
#include <memory>

namespace vell {

// One run of an operation that concurrent callers share: the first to ask starts it, every
// caller waits for that same run and sees its failure, and once it has ended the next ask
// starts a new run.
class SharedStep {
public:
    // Joins the pending run, or starts one with body.
    QCoro::Task<> run(std::function<QCoro::Task<>()> body);
    // Waits for the pending run, if there is one; its failure passes on.
    QCoro::Task<> join();

private:
    QCoro::Task<> _await(std::shared_ptr<QPromise<void>> step);

    std::shared_ptr<QPromise<void>> _current;
};

} // namespace vell

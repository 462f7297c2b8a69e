#include "vpn/child_reaper.h"

#include "vpn/transport_limits.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

namespace vell {

namespace {

int milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(duration.count());
}

} // namespace

ChildReaper::ChildReaper(std::chrono::milliseconds grace) : _grace(grace) {}

ChildReaper::~ChildReaper() {
    const QDeadlineTimer deadline(transport_limits::kFinalExitWait);
    for (const auto& child : _children) {
        // Their last state changes come while the reaper's members are going.
        child->disconnect(this);
        if (child->state() == QProcess::NotRunning) continue;
        if (child->waitForFinished(std::max(0, static_cast<int>(deadline.remainingTime()))))
            continue;
        child->kill();
        child->waitForFinished(milliseconds(transport_limits::kKillGrace));
    }
}

void ChildReaper::retire(std::unique_ptr<QProcess> process) {
    process->closeWriteChannel();
    process->closeReadChannel(QProcess::StandardOutput);
    if (process->state() == QProcess::NotRunning) return;

    QProcess* child = process.get();
    _children.push_back(std::move(process));
    // Dropped from the event loop, never inside the process's own signal; a start that fails
    // late ends in NotRunning too, without a finished signal.
    connect(child, &QProcess::stateChanged, this, [this, child](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            QTimer::singleShot(0, this, [this, child] { _drop(child); });
    });
    // Timers of the child's own, so that they go with it when it exits in time (a single shot
    // with the child as context would stay queued until its time, one per session).
    auto* grace = new QTimer(child);
    auto* last = new QTimer(child);
    grace->setSingleShot(true);
    last->setSingleShot(true);
    last->setInterval(transport_limits::kKillGrace);
    connect(grace, &QTimer::timeout, child, [child, last] {
        child->terminate();
        last->start();
    });
    connect(last, &QTimer::timeout, child, &QProcess::kill);
    grace->start(_grace);
}

QCoro::Task<> ChildReaper::settled() {
    while (!_children.empty())
        co_await _exited.next(transport_limits::kSettleCheck);
}

void ChildReaper::_drop(QProcess* process) {
    std::erase_if(_children, [process](const auto& child) { return child.get() == process; });
    _exited.wake();
}

} // namespace vell

#pragma once

#include "wakeup.h"

#include <QCoroTask>
#include <QObject>
#include <QProcess>

#include <chrono>
#include <memory>
#include <vector>

namespace vell {

// Holds helper processes whose session has ended until they exit, so that every one is reaped
// and none is destroyed while it runs (which would kill it on the spot and block). Their input
// is closed; what they still write is dropped as it arrives (a closed read channel of QProcess
// is drained and discarded), so it cannot pile up. One that is still running after the grace
// period is asked to terminate, and killed after a short second grace. Destroying the reaper,
// at the end of the app's run, waits briefly for the rest, then kills and reaps them.
class ChildReaper : public QObject {
public:
    explicit ChildReaper(std::chrono::milliseconds grace);
    ~ChildReaper() override;

    void retire(std::unique_ptr<QProcess> process);

    // Completes once every retired helper has exited (the grace period bounds the wait). A new
    // session waits for this: the broker of the one before holds the machine's only broker
    // lock until it has stopped its tunnel, and a new broker started before that is refused.
    QCoro::Task<> settled();

private:
    void _drop(QProcess* process);

    std::chrono::milliseconds _grace;
    std::vector<std::unique_ptr<QProcess>> _children;
    Wakeup _exited;
};

} // namespace vell

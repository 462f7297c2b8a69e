#pragma once

#include "instance_listener.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace vell {

// Where one user's instances meet: the lock the first holds for its whole run and the local
// server it listens on. Empty when the user has no private folder for them.
struct InstancePlace {
    QString lockFile;
    QString serverName;

    // The user's own place (instance_place_*.cpp): named with the user, in the user's runtime
    // folder or else a private folder of the app's own on Linux.
    static InstancePlace forCurrentUser();
};

// Makes the first start of the app the only one of its user: the first holds the lock and
// listens; a later start asks it to show its window and stops. The lock decides (a stale one,
// left by a process that is gone, is taken over), so two starts at the same moment cannot both
// become the first, and a socket left behind by a crash is removed by the next first instance.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        first,      // this run is the instance
        handedOver, // another instance runs and was asked to show itself
        unanswered, // another instance holds the lock but could not be reached in time
        unusable    // the place cannot hold a lock: the app does not run unguarded
    };

    explicit SingleInstance(InstancePlace place, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocks for at most `limit` (before the event loop runs, so no window waits on it).
    Claim claim(std::chrono::milliseconds limit);

signals:
    void showRequested();

private:
    void _listen();

    InstancePlace _place;
    QLockFile _lock;
    std::unique_ptr<InstanceListener> _listener;
};

} // namespace vell

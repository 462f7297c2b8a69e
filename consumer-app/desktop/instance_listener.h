#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace vell {

// The first instance's end of its place: says when another start of the same user asks it to
// show itself. Only the exact request counts; anything longer or different is dropped unread.
// On Linux a local server of the user's alone; on Windows a named pipe only the user may open.
class InstanceListener : public QObject {
    Q_OBJECT

public:
    explicit InstanceListener(const QString& serverName, QObject* parent = nullptr);
    ~InstanceListener() override;

    // Whether the place is listened on; a name another process already serves is not.
    bool listening() const;

signals:
    void showRequested();

private:
    struct Native;
    std::unique_ptr<Native> _native;
};

// Asks the instance at the place to show itself: true once the request was handed over within
// `limit`. On Windows it is sent only to a server that runs as the same user.
bool askToShow(const QString& serverName, std::chrono::milliseconds limit);

} // namespace vell

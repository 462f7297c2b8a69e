#pragma once

#include "controller.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vell {

// Tells the user, through `notify(title, body)`, when a connection is established, when an
// established one ends without the user asking, and when an attempt fails, each with the status
// message where there is one. Derived from the controller's status as it moves: the user's own
// stop passes through disconnecting, so it is told nothing.
class ConnectionNotices : public QObject {
    Q_OBJECT

public:
    using Notify = std::function<void(const QString& title, const QString& body)>;

    ConnectionNotices(AppController& controller, Notify notify, QObject* parent = nullptr);

private:
    void _follow();

    AppController& _controller;
    Notify _notify;
    VpnPhase _phase;
    // A connection was established and nobody has asked to stop it since.
    bool _up = false;
};

} // namespace vell

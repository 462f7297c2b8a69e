/*
 * Turns the controller's status changes into notices, keeping the previous phase and whether a
 * connection is up. An established status when not up gives a connected notice. Disconnected or
 * error while up gives an ended notice, and error when not up and not already in error gives a
 * failed notice. Disconnecting clears the up flag without any notice, which keeps the user's own
 * stop silent.
 */
#include "connection_notices.h"

#include "desktop_texts.h"

namespace vell {

namespace {

// An empty message counts as none, so the fixed body text is used instead.
QString bodyOf(const VpnStatus& status, const char* fallback) {
    return status.message && !status.message->isEmpty() ? *status.message
                                                        : QString::fromUtf8(fallback);
}

} // namespace

ConnectionNotices::ConnectionNotices(AppController& controller, Notify notify, QObject* parent)
    : QObject(parent), _controller(controller), _notify(std::move(notify)),
      _phase(controller.status().phase), _up(controller.status().isEstablished()) {
    QObject::connect(&_controller.connection(), &ConnectionState::statusChanged, this,
                     &ConnectionNotices::_follow);
}

void ConnectionNotices::_follow() {
    const VpnStatus& status = _controller.status();
    const VpnPhase previous = _phase;
    _phase = status.phase;
    if (status.isEstablished()) {
        if (!_up)
            _notify(QString::fromUtf8(desktop_texts::kConnectedTitle),
                    bodyOf(status, desktop_texts::kConnectedBody));
        _up = true;
        return;
    }
    switch (status.phase) {
    case VpnPhase::disconnecting:
        _up = false;
        break;
    case VpnPhase::disconnected:
    case VpnPhase::error:
        if (_up) {
            _up = false;
            _notify(QString::fromUtf8(desktop_texts::kEndedTitle),
                    bodyOf(status, desktop_texts::kEndedBody));
        } else if (status.phase == VpnPhase::error && previous != VpnPhase::error) {
            _notify(QString::fromUtf8(desktop_texts::kFailedTitle),
                    bodyOf(status, desktop_texts::kFailedBody));
        }
        break;
    case VpnPhase::awaitingPermission:
    case VpnPhase::connecting:
    case VpnPhase::switching:
    case VpnPhase::connected:
        // Waiting for a fresh handshake keeps the connection up until the back end gives up.
        break;
    }
}

} // namespace vell

/*
 * Compares status reports field by field for Published, so a poll that repeats the same report
 * raises no statusChanged. Also gives QML the handshake time, or null.
 */
#include "connection_state.h"

namespace vell {

// Phase is a cast of VpnPhase, so its last member plus one must equal the count of names.
static_assert(static_cast<std::size_t>(ConnectionState::Phase::Error) + 1 == kVpnPhaseNames.size());

bool ConnectionState::SameReport::operator()(const VpnStatus& a, const VpnStatus& b) const {
    return a.phase == b.phase && a.message == b.message && a.endpointId == b.endpointId &&
           a.handshakeAt == b.handshakeAt;
}

QVariant ConnectionState::handshakeAt() const {
    const std::optional<qint64>& at = _status.get().handshakeAt;
    return at ? QVariant(*at) : QVariant::fromValue(nullptr);
}

void ConnectionState::publish() {
    if (_status.tell()) emit statusChanged();
    if (_busy.tell()) emit busyChanged();
}

} // namespace vell

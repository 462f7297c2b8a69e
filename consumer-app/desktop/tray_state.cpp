/*
 * Maps a VPN status to the five looks the tray shows.
 */
#include "tray_state.h"

namespace vell {

TrayState trayStateOf(const VpnStatus& status) {
    switch (status.phase) {
    case VpnPhase::disconnected:
        return TrayState::notConnected;
    // Waiting for permission and changing location both show as connecting.
    case VpnPhase::awaitingPermission:
    case VpnPhase::connecting:
    case VpnPhase::switching:
        return TrayState::connecting;
    case VpnPhase::connected:
        // Connected counts only with a handshake.
        return status.isEstablished() ? TrayState::connected : TrayState::connecting;
    case VpnPhase::disconnecting:
        return TrayState::disconnecting;
    // Error falls out of the switch to the return below, as does any value outside the listed
    // phases.
    case VpnPhase::error:
        break;
    }
    return TrayState::error;
}

} // namespace vell

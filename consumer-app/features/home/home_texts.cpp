/*
 * Picks the home screen's status headline for a connection phase.
 */
#include "home_texts.h"

namespace vell {

QString HomeTexts::headline(ConnectionState::Phase phase, bool hasHandshake) {
    using namespace texts::home;
    using Phase = ConnectionState::Phase;
    // Any other value reads as disconnected.
    switch (phase) {
    case Phase::Connected:
        // E.g. Connected with hasHandshake false gives "Checking connection".
        return t(hasHandshake ? kConnected : kCheckingConnection);
    // Awaiting permission asks the user to allow VPN access rather than saying connecting.
    case Phase::AwaitingPermission:
        return t(kAllowAccess);
    case Phase::Connecting:
        return t(kConnecting);
    case Phase::Switching:
        return t(kSwitching);
    case Phase::Disconnecting:
        return t(kDisconnecting);
    case Phase::Error:
        return t(kUnavailable);
    case Phase::Disconnected:
        break;
    }
    return t(kNotConnected);
}

} // namespace vell

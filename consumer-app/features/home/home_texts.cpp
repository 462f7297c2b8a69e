#include "home_texts.h"

#include "models/enum_names.h"
#include "models/vpn_status.h"

namespace vell {

QString HomeTexts::headline(const QString& phase, bool hasHandshake) {
    using namespace texts::home;
    // Any other name reads as disconnected.
    switch (findEnum<VpnPhase>(kVpnPhaseNames, phase).value_or(VpnPhase::disconnected)) {
    case VpnPhase::connected:
        return t(hasHandshake ? kConnected : kCheckingConnection);
    case VpnPhase::awaitingPermission:
        return t(kAllowAccess);
    case VpnPhase::connecting:
        return t(kConnecting);
    case VpnPhase::switching:
        return t(kSwitching);
    case VpnPhase::disconnecting:
        return t(kDisconnecting);
    case VpnPhase::error:
        return t(kUnavailable);
    case VpnPhase::disconnected:
        break;
    }
    return t(kNotConnected);
}

} // namespace vell

/*
 * User-facing VPN messages, defined once as inline constants so every file that includes this
 * header shares the same wording.
 */
#pragma once

#include <QString>

namespace vell::vpn_texts {

inline const QString permissionRequired = QStringLiteral("VPN permission is required");
inline const QString stopUnconfirmed = QStringLiteral("Could not confirm VPN stopped");
inline const QString disconnectBeforeReset =
    QStringLiteral("Disconnect before resetting the device key");
inline const QString statusUnavailable =
    QStringLiteral("VPN status is unavailable. Check system network settings.");

} // namespace vell::vpn_texts

#pragma once

#include <QString>

// The texts and command line of the helper process transport, in one place.
namespace vell::transport_texts {

inline const QString tooLarge = QStringLiteral("Tunnel configuration is too large");
inline const QString stdioNotConnected = QStringLiteral("stdio is not connected");
inline const QString helperStopped = QStringLiteral("Tunnel helper stopped");
inline const QString operationFailed = QStringLiteral("VPN permission or tunnel operation failed");

inline const QString launcherArgument = QStringLiteral("--stdio-launcher");

} // namespace vell::transport_texts

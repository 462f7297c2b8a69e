/*
 * Sentences are grouped by the flow that uses them. They are inline const QStrings, so every file
 * that includes this header shares one object for each. The controller puts them into statuses and
 * deletion results, and the QML bridge puts them into callback errors.
 */
#pragma once

#include <QString>

// The controller's fixed sentences and the disclosure version, in one place.
namespace vell::controller_texts {

inline const QString disclosureVersion = QStringLiteral("2026-10-28-shield-v1");

// Start-up, catalog and the status stream.
inline const QString settingsFailed =
    QStringLiteral("Could not load connection settings. Restart the app to try again.");
inline const QString locationsFailed =
    QStringLiteral("Locations could not be loaded. Check your connection and try again.");
// checkStatus sets this as an error when reading the status throws.
inline const QString serviceUnavailable = QStringLiteral("The native VPN service is unavailable.");

// Connecting and disconnecting.
inline const QString notVerified =
    QStringLiteral("This location is not verified ready. Try refreshing locations.");
// This comes with the disconnected phase, not error, when prepare answers false.
inline const QString permissionRefused =
    QStringLiteral("VPN permission was not granted. You can try again.");
// connectFailureText picks this for a ProtectionException. An ApiException shows its own message,
// and any other failure gets tunnelFailed.
inline const QString shieldFailed = QStringLiteral(
    "The server could not verify VellVPN Shield. Refresh locations or choose another location.");
inline const QString tunnelFailed = QStringLiteral("The tunnel could not start. Please try again.");
// _stop uses this when disconnect or revoke threw but the status, read again, says disconnected.
inline const QString cleanupPending =
    QStringLiteral("VPN stopped. Server cleanup will retry on the next connection.");
// This is used when that status read fails or reports any phase other than disconnected.
inline const QString stopUnconfirmed =
    QStringLiteral("Could not confirm VPN stopped. Check system network settings.");

// Access repair.
inline const QString resetDone =
    QStringLiteral("Connection access reset. Your next connection will use a new device key.");
// This is used when resetSession answered false but rotating the key still succeeded.
inline const QString resetLocally =
    QStringLiteral("Connection access reset locally. Unreachable "
                   "server authorization will expire automatically.");
inline const QString resetFailed =
    QStringLiteral("Could not reset connection access. Check system network settings.");

// Deleting the installation's data.
inline const QString deletionBusy =
    QStringLiteral("Wait for the current connection operation to finish.");
// The tunnel did not report disconnected after disconnect, so nothing was deleted.
inline const QString deletionNotStopped =
    QStringLiteral("The VPN has not stopped. Stop it in system settings and try again.");
inline const QString deletionCleanupPending =
    QStringLiteral("Saved access removed. Server deletion will finish after disconnect cleanup.");
inline const QString deletionDone =
    QStringLiteral("Installation data deleted. VPN consent withdrawn.");
// This wins over deletionCleanupPending when any local removal failed or the saved access was not
// removed.
inline const QString deletionLocalDataKept =
    QStringLiteral("Installation data deleted from the service. Some data on this device could "
                   "not be removed.");
inline const QString deletionFailed = QStringLiteral("Deletion could not finish. Saved access is "
                                                     "kept so you can retry when the service is "
                                                     "reachable.");
// This is set only when the status read after a failed deletion throws as well.
inline const QString statusUnavailable =
    QStringLiteral("VPN status is unavailable. Check system VPN settings.");

// Failures answered to QML callers; developer texts, screens show their own sentences.
inline const QString unknownPersona = QStringLiteral("unknown persona");
// These are passed to unknown(), which appends the quoted name QML passed.
inline const QString unknownAppearance = QStringLiteral("unknown appearance");
inline const QString unknownEndpoint = QStringLiteral("unknown location");
inline const QString unexpectedFailure = QStringLiteral("unexpected failure");

} // namespace vell::controller_texts

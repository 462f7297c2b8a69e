/*
 * Holds the user-facing error sentences, the pilot header name and the pilot token pattern used by
 * the control-plane client and its HTTP exchange, so each text is defined once.
 */
#pragma once

#include <QString>

// The sentences and names of the control-plane client, in one place.
namespace vell::api_texts {

// Thrown by the client constructor for any base URL whose scheme is not https.
inline const QString requiresHttps = QStringLiteral("The control plane requires HTTPS");
inline const QString invalidAddress = QStringLiteral("Invalid API address");
inline const QString invalidInvitation = QStringLiteral("Invalid pilot invitation");
inline const QString deletionInProgress = QStringLiteral("Installation deletion is in progress.");
inline const QString leavesOrigin =
    QStringLiteral("API requests must stay on the configured origin");
inline const QString sessionExpired =
    QStringLiteral("Device session expired or was revoked. Reopen connection settings.");
inline const QString tooManyRequests =
    QStringLiteral("Too many requests. Please try again shortly.");
inline const QString notReady =
    QStringLiteral("This location is not ready. Choose another or try again later.");
// The %1 is filled with the HTTP status code, so a 404 answer reads "The service could not
// complete this request (404)."
inline const QString otherStatus =
    QStringLiteral("The service could not complete this request (%1).");
inline const QString tooLarge = QStringLiteral("The service response was too large.");
inline const QString invalidResponse = QStringLiteral("The service returned an invalid response.");
inline const QString proofTimedOut = QStringLiteral("Enrollment proof timed out");
inline const QString unsupportedDifficulty = QStringLiteral("Unsupported enrollment difficulty");
inline const QString unexpectedCatalog = QStringLiteral("Unexpected catalog source");
// Thrown during installation deletion when the record's api_origin does not match the client's
// origin.
inline const QString otherService = QStringLiteral("Saved access belongs to a different service.");
inline const QString deletionNotConfirmed = QStringLiteral("The server did not confirm deletion.");

// Sent on every request by ControlPlaneClient::_send, with the pilot token as its value.
inline const QString pilotHeader = QStringLiteral("X-VellVPN-Pilot-Access");
// Matched against the whole text (anchored where it is used).
inline const QString pilotTokenPattern = QStringLiteral("[A-Za-z0-9_-]{32,128}");

} // namespace vell::api_texts

/*
 * Holds the phase names that fill status.Phase, the operation names, and the messages sent to the
 * user in status.Message.
 */
#pragma once

// Every sentence the helper can show the user, and the fixed protocol vocabulary.
namespace vell::texts {

// Also status's default Phase.
inline constexpr const char* phaseDisconnected = "disconnected";
inline constexpr const char* phaseConnecting = "connecting";
inline constexpr const char* phaseConnected = "connected";
// Used in every failure line and in the answer to an undecodable request.
inline constexpr const char* phaseError = "error";

inline constexpr const char* opHello = "hello";
inline constexpr const char* opStatus = "status";
inline constexpr const char* opConnect = "connect";
inline constexpr const char* opDisconnect = "disconnect";

inline constexpr const char* waitingHandshake = "Waiting for an encrypted handshake.";
inline constexpr const char* stopUnconfirmed =
    "Could not confirm VPN stopped. Open system network settings.";
inline constexpr const char* noRecentHandshake =
    "No recent encrypted handshake. VPN stopped; try another connection.";
inline constexpr const char* startCleanupFailed =
    "Tunnel startup failed and cleanup needs attention. Open system network settings.";
inline constexpr const char* startFailed =
    "The tunnel could not start. Check system permissions and network settings.";
inline constexpr const char* invalidConfig = "Invalid tunnel configuration.";
inline constexpr const char* unsupportedRequest = "Unsupported VPN request.";
// The answer to a line that decodeRequest rejects.
inline constexpr const char* invalidRequest = "Invalid VPN request.";
// Written to the helper's output when the transport cannot be set up.
inline constexpr const char* helperUnavailable =
    "VPN authorization was not granted or the helper is unavailable.";
// Sent over the connection when no engine can be made; the broker then exits with 0.
inline constexpr const char* sessionUnavailable =
    "Another VPN session is active or permissions are unavailable.";

} // namespace vell::texts

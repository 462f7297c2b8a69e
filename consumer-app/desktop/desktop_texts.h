#pragma once

// The desktop integration's sentences and protocol words, in one place.
namespace vell::desktop_texts {

// The tray's tooltip per state.
inline constexpr char kTrayNotConnected[] = "VellVPN: not connected";
inline constexpr char kTrayConnecting[] = "VellVPN: connecting…";
inline constexpr char kTrayConnected[] = "VellVPN: connected";
inline constexpr char kTrayDisconnecting[] = "VellVPN: disconnecting…";
inline constexpr char kTrayError[] = "VellVPN: connection error";

// The tray menu's actions.
inline constexpr char kConnect[] = "Connect";
inline constexpr char kDisconnect[] = "Disconnect";
inline constexpr char kShowWindow[] = "Show window";
inline constexpr char kQuit[] = "Quit";

// Notifications: a title, and the status message as the body (or the default body).
inline constexpr char kNotificationApp[] = "VellVPN";
inline constexpr char kConnectedTitle[] = "VellVPN connected";
inline constexpr char kConnectedBody[] = "Your connection is protected.";
inline constexpr char kEndedTitle[] = "VellVPN disconnected";
inline constexpr char kEndedBody[] = "The VPN connection ended.";
inline constexpr char kFailedTitle[] = "VellVPN connection failed";
inline constexpr char kFailedBody[] = "The VPN could not connect.";

// One instance per user: what a second start sends the first.
inline constexpr char kShowRequest[] = "show\n";
inline constexpr char kAlreadyRunning[] =
    "VellVPN is already running but did not answer; try again in a moment.";
inline constexpr char kNoInstancePlace[] =
    "VellVPN cannot start: it has no folder of yours alone to hold its one-instance lock.";

} // namespace vell::desktop_texts

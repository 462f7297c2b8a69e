#pragma once

#include <chrono>

// The desktop integration's time-outs, in one place.
namespace vell::desktop_limits {

// One instance per user: how long a start tries to claim it, and to reach the first instance.
inline constexpr std::chrono::milliseconds kInstanceClaimLimit{5000};
inline constexpr std::chrono::milliseconds kInstanceConnectLimit{1000};

// Quit from the tray waits this long for the disconnect before it exits anyway.
inline constexpr std::chrono::milliseconds kQuitDisconnectLimit{15000};

} // namespace vell::desktop_limits

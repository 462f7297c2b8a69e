#pragma once

// How long the settings area's messages stay shown, in milliseconds.
namespace vell::settings_limits {

inline constexpr int kAppearanceSaveFailedMs = 4000;
inline constexpr int kVpnSettingsFailedMs = 4000;
// The text that a deletion returns.
inline constexpr int kDeletedMs = 6000;

} // namespace vell::settings_limits

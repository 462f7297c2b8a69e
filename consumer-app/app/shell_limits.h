#pragma once

// The shell's layout limits, in logical pixels.
namespace vell::shell_limits {

inline constexpr int kWideFrom = 900;
inline constexpr int kWidthBeforeOnboarding = 540;
inline constexpr int kWidthAfterOnboarding = 720;

} // namespace vell::shell_limits

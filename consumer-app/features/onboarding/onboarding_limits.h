#pragma once

// How long the onboarding form's messages stay shown, in milliseconds.
namespace vell::onboarding_limits {

inline constexpr int kSaveFailedMs = 4000;

} // namespace vell::onboarding_limits

#pragma once

#include <QtGlobal>

#include <chrono>

// The time-outs and sizes of the control-plane client, in one place.
namespace vell::api_limits {

inline constexpr std::chrono::milliseconds kHeaderLimit{30'000};
inline constexpr std::chrono::milliseconds kBodyLimit{30'000};
inline constexpr qint64 kMaxBodyBytes = 1'048'576;
inline constexpr qint64 kRenewalMarginSeconds = 60;

} // namespace vell::api_limits

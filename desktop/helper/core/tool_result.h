#pragma once

#include <chrono>
#include <cstddef>

// What a run of a system tool gives on every platform: its standard output within these
// limits, or one of these failures.
namespace vell {

inline constexpr std::chrono::milliseconds toolTimeLimit{25000};
// More output than this is no answer the helper expects: the run fails.
inline constexpr std::size_t toolOutputMax = 1 << 20;

namespace toolErrors {
inline constexpr const char* timedOut = "tool timed out";
inline constexpr const char* outputTooLarge = "tool output too large";
inline constexpr const char* failed = "tool failed";
} // namespace toolErrors

} // namespace vell

#pragma once

#include "result.h"

#include <chrono>
#include <string>
#include <vector>

namespace vell {

inline constexpr std::chrono::seconds toolTimeLimit{25};
inline constexpr std::size_t toolOutputLimit = 1 << 20;

namespace toolErrors {
inline constexpr const char* timedOut = "tool timed out";
inline constexpr const char* outputTooLarge = "tool output too large";
} // namespace toolErrors

// Runs a program directly (no shell) with a hidden window and standard input from the null
// device, reading its standard output and error at the same time so that a chatty tool cannot
// stall. Gives the standard output; a non-zero exit status or the time limit is a failure.
result<std::string> runTool(const std::wstring& path, const std::vector<std::wstring>& args,
                            std::chrono::milliseconds limit = toolTimeLimit);

} // namespace vell

#pragma once

#include "result.h"
#include "tool_result.h"

#include <chrono>
#include <string>
#include <vector>

namespace vell {

// Runs a program directly (no shell) with a hidden window, a fixed environment (PATH of the
// system folders, SystemDrive and SystemRoot), standard input from the null device and no inherited
// handle but its three standard ones, reading its standard output and error at the same time so
// that a chatty tool cannot stall. Gives the standard output; a non-zero exit status, the time
// limit or more output than toolOutputMax is a failure.
result<std::string> runTool(const std::wstring& path, const std::vector<std::wstring>& args,
                            std::chrono::milliseconds limit = toolTimeLimit);

} // namespace vell

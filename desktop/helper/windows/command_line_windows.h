#pragma once

#include "result.h"

#include <string>
#include <string_view>
#include <vector>

namespace vell {

// One argument quoted so that the standard Windows parsing gives it back unchanged.
std::wstring quoteArgument(std::wstring_view arg);
// A program path and its arguments joined into one command line.
std::wstring commandLine(const std::vector<std::wstring>& args);
// Splits a command line by the standard Windows rules (CommandLineToArgvW).
result<std::vector<std::wstring>> splitCommandLine(const std::wstring& line);

} // namespace vell

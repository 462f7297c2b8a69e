#pragma once

#include "result.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vell {

// Strict conversions: text that is not valid UTF-8 or UTF-16 fails.
result<std::wstring> widen(std::string_view utf8);
result<std::string> narrow(std::wstring_view utf16);

// Internal error text for a Windows error code.
error windowsError(DWORD code);
error lastError();

// Windows paths and names compare without regard to letter case.
bool equalIgnoringCase(std::wstring_view a, std::wstring_view b);

} // namespace vell

#pragma once

#include <string>

namespace vell {

// The command line that opens the network status page through explorer, by the absolute path
// under the given Windows directory; empty when that directory is unknown.
std::wstring networkSettingsCommandLine(std::wstring windowsDirectory);

} // namespace vell

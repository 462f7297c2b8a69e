#pragma once

namespace vell {

// The operating systems the app can be built for; the build target fixes which one runs.
enum class OperatingSystem { Windows, Linux, MacOS, Android, IOS };

OperatingSystem currentOperatingSystem();

// The two platform tests; no other code asks which operating system it runs on.
bool isDesktopPlatform(OperatingSystem os = currentOperatingSystem());
bool usesPrivilegedDesktopHelper(OperatingSystem os = currentOperatingSystem());

} // namespace vell

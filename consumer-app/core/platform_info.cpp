/*
 * Picks the operating system at compile time from Qt's platform macros and classifies it; any
 * target not matched here counts as Linux.
 */
#include "platform_info.h"

#include <QtGlobal>

namespace vell {

OperatingSystem currentOperatingSystem() {
#if defined(Q_OS_WIN)
    return OperatingSystem::Windows;
#elif defined(Q_OS_ANDROID)
    return OperatingSystem::Android;
#elif defined(Q_OS_IOS)
    return OperatingSystem::IOS;
#elif defined(Q_OS_MACOS)
    return OperatingSystem::MacOS;
#else
    return OperatingSystem::Linux;
#endif
}

bool isDesktopPlatform(OperatingSystem os) {
    return os == OperatingSystem::Windows || os == OperatingSystem::Linux ||
           os == OperatingSystem::MacOS;
}

// macOS counts as desktop but does not take this path.
bool usesPrivilegedDesktopHelper(OperatingSystem os) {
    return os == OperatingSystem::Windows || os == OperatingSystem::Linux;
}

} // namespace vell

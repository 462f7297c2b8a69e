/*
 * Checks which operating systems count as desktop and which use the privileged desktop helper, and
 * that the build running the tests reports Windows or Linux and takes the helper path.
 */
#include "platform_info.h"

#include <QtGlobal>
#include <gtest/gtest.h>

using namespace vell;

TEST(PlatformInfo, MembershipPerOperatingSystem) {
    struct Case {
        OperatingSystem os;
        bool desktop;
        bool helper;
    };
    for (const Case& c :
         {Case{OperatingSystem::Windows, true, true}, Case{OperatingSystem::Linux, true, true},
          Case{OperatingSystem::MacOS, true, false}, Case{OperatingSystem::Android, false, false},
          Case{OperatingSystem::IOS, false, false}}) {
        EXPECT_EQ(isDesktopPlatform(c.os), c.desktop) << static_cast<int>(c.os);
        EXPECT_EQ(usesPrivilegedDesktopHelper(c.os), c.helper) << static_cast<int>(c.os);
    }
}

// macOS counts as desktop but without the helper, so the test build is expected to be Windows or,
// otherwise, Linux.
TEST(PlatformInfo, ThisBuildTakesTheDesktopHelperPath) {
#if defined(Q_OS_WIN)
    EXPECT_EQ(currentOperatingSystem(), OperatingSystem::Windows);
#else
    EXPECT_EQ(currentOperatingSystem(), OperatingSystem::Linux);
#endif
    EXPECT_TRUE(isDesktopPlatform());
    EXPECT_TRUE(usesPrivilegedDesktopHelper());
}

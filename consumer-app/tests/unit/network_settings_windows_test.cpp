#include "vpn/network_settings.h"
#include "vpn/network_settings_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

TEST(NetworkSettingsWindowsTest, ExplorerByAbsolutePathWithTheStatusPageAsItsOneArgument) {
    const struct {
        const wchar_t* directory;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\Windows", L"\"C:\\Windows\\explorer.exe\" ms-settings:network-status"},
        {L"C:\\Windows\\", L"\"C:\\Windows\\explorer.exe\" ms-settings:network-status"},
        {L"D:\\Program Files (x86)\\Win",
         L"\"D:\\Program Files (x86)\\Win\\explorer.exe\" ms-settings:network-status"},
        {L"", L""},
        {L"\\\\", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(networkSettingsCommandLine(c.directory), std::wstring(c.expected))
            << std::wstring(c.directory).size();
}

// Wine carries its own explorer.exe in the Windows directory; starting it is all the app waits
// for. What the page shows is Windows' own, which Wine does not have.
TEST(NetworkSettingsWindowsTest, StartsTheSystemsExplorer) {
    EXPECT_TRUE(openNetworkSettings());
}

} // namespace
} // namespace vell

// What the Windows build says and shows where the platforms differ.
#include "app_font.h"
#include "privacy_texts.h"
#include "settings_screen_texts.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace vell;

namespace {

TEST(PlatformTextsWindows, NameWindowsWhereThePlatformsDiffer) {
    EXPECT_STREQ(privacy_texts::kPermissionNote,
                 "Windows permission is requested separately when you connect.");
    EXPECT_STREQ(settings_texts::kVpnSettings, "Windows VPN settings");
}

// The toolkit's Windows defaults apply: the app loads no font of its own and keeps the one the
// platform reports.
TEST(AppFontWindows, KeepsThePlatformsOwnFont) {
    const QFont platform = QGuiApplication::font();
    useAppFont();
    EXPECT_EQ(QGuiApplication::font(), platform);
    EXPECT_EQ(QGuiApplication::font().family(), platform.family());
}

} // namespace

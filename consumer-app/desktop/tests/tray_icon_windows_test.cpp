#include "tray_icon.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <set>

using namespace vell;

namespace {

// Every state's picture is in the program at every size, and the states look apart (the
// pictures themselves are the Linux build's, checked there against the SVG icons).
TEST(TrayIconWindows, EveryStateHasItsPictureAtEverySize) {
    std::set<QByteArray> looks;
    for (const TrayState state :
         {TrayState::notConnected, TrayState::connecting, TrayState::connected,
          TrayState::disconnecting, TrayState::error}) {
        const QIcon icon = trayIcon(state);
        for (const int size : kTrayIconSizes) {
            SCOPED_TRACE(trayPictureName(state, size).toStdString());
            const QImage picture = icon.pixmap(size, size).toImage();
            ASSERT_EQ(picture.size(), QSize(size, size));
            int drawn = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    drawn += picture.pixelColor(x, y).alpha() > 0 ? 1 : 0;
            EXPECT_GT(drawn, size);
        }
        const QImage large = icon.pixmap(64, 64).toImage();
        looks.insert(QByteArray(reinterpret_cast<const char*>(large.constBits()),
                                static_cast<qsizetype>(large.sizeInBytes())));
    }
    // Connecting and disconnecting share their look.
    EXPECT_EQ(looks.size(), 4u);
}

} // namespace

/*
 * Builds the tray icon on Windows from the PNGs kept in the resources, one per size.
 */
#include "tray_icon.h"

#include <QPixmap>

namespace vell {

QIcon trayIcon(TrayState state) {
    QIcon icon;
    for (const int size : kTrayIconSizes)
        icon.addPixmap(QPixmap(QStringLiteral(":/VellVPN/tray/") + trayPictureName(state, size)));
    return icon;
}

} // namespace vell

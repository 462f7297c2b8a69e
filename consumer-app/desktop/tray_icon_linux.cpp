/*
 * Draws the tray pictures on Linux from the app's SVG icons. kLooks gives each state an icon and a
 * colour, trayPicture renders one size of that icon and tints it, and trayIcon gathers every size
 * in kTrayIconSizes into one QIcon.
 */
#include "tray_icon.h"

#include "asset_paths.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vell {

namespace {

// An icon name passed to iconAssetPath, and the ARGB colour the drawn shape is filled with.
struct Look {
    const char* icon;
    QRgb colour;
};

// Indexed by TrayState.
constexpr std::array<Look, 5> kLooks{{
    {"outlined/shield", 0xff8a8f98},        // not connected: grey
    {"outlined/shield", 0xfff0a81c},        // connecting: amber
    {"outlined/verified_user", 0xff2e9d4f}, // connected: green
    {"outlined/shield", 0xfff0a81c},        // disconnecting: amber
    {"outlined/block", 0xffd93636},         // error: red
}};

} // namespace

QImage trayPicture(TrayState state, int size) {
    const Look& look = kLooks.at(static_cast<std::size_t>(state));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent lets the SourceIn fill below colour only what the SVG drew.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(iconAssetPath(QString::fromLatin1(look.icon))).render(&painter);
    // SourceIn keeps the rendered shape's alpha and replaces its colour, so e.g. the connected
    // icon becomes solid green wherever it was drawn and stays clear elsewhere.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor::fromRgba(look.colour));
    // The painter is ended before the image is returned, so nothing is still painting on it.
    painter.end();
    return image;
}

QIcon trayIcon(TrayState state) {
    QIcon icon;
    for (const int size : kTrayIconSizes)
        icon.addPixmap(QPixmap::fromImage(trayPicture(state, size)));
    return icon;
}

} // namespace vell

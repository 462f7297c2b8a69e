#include "tray_icon.h"

#include "asset_paths.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

namespace vell {

namespace {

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
constexpr std::array<int, 4> kSizes{16, 22, 32, 64};

QPixmap tinted(const QString& file, QColor colour, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(file).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon trayIcon(TrayState state) {
    const Look& look = kLooks.at(static_cast<std::size_t>(state));
    const QString file = iconAssetPath(QString::fromLatin1(look.icon));
    QIcon icon;
    for (const int size : kSizes)
        icon.addPixmap(tinted(file, QColor::fromRgba(look.colour), size));
    return icon;
}

} // namespace vell

#pragma once

#include "tray_state.h"

#include <QIcon>
#include <QImage>

#include <array>

namespace vell {

// The sizes the tray's picture comes in.
inline constexpr std::array<int, 4> kTrayIconSizes{16, 22, 32, 64};

// The tray's picture of a state: the app's shield in the state's colour, readable on light and
// dark panels alike. On Linux drawn from the app's SVG icons; on Windows, which has no Qt Svg,
// the same pictures as PNGs drawn by the Linux build (`tray_pictures`) and kept in the sources.
QIcon trayIcon(TrayState state);

// One size of a state's picture, drawn from the SVG icon (Linux only).
QImage trayPicture(TrayState state, int size);

// The file name of a state's picture at one size: "connected-32.png".
QString trayPictureName(TrayState state, int size);

} // namespace vell

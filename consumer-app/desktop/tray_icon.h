#pragma once

#include "tray_state.h"

#include <QIcon>

namespace vell {

// The tray's picture of a state: the app's shield in the state's colour, readable on light and
// dark panels alike.
QIcon trayIcon(TrayState state);

} // namespace vell

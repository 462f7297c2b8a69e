/*
 * Defines the Windows build's title for the system VPN settings tile.
 */
#include "settings_screen_texts.h"

namespace vell::settings_texts {
const char kVpnSettings[] = "Windows VPN settings";
} // namespace vell::settings_texts

#include "settings_screen_texts.h"

namespace vell::settings_texts {
// The tile opens the desktop's own network settings program.
const char kVpnSettings[] = "System network settings";
} // namespace vell::settings_texts

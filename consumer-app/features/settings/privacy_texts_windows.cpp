/*
 * Defines the Windows build's line on where connection permission is requested.
 */
#include "privacy_texts.h"

namespace vell::privacy_texts {
const char kPermissionNote[] = "Windows permission is requested separately when you connect.";
} // namespace vell::privacy_texts

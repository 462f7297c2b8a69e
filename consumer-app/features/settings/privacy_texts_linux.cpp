#include "privacy_texts.h"

namespace vell::privacy_texts {
// Linux asks through polkit, not through a Windows prompt.
const char kPermissionNote[] = "Administrator permission is requested separately when you connect.";
} // namespace vell::privacy_texts

#include "app_font.h"

namespace vell {

// The platform's own interface font (Segoe UI) has the weights the theme uses.
void useAppFont() {}

} // namespace vell

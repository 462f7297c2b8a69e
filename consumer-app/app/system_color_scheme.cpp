/*
 * Stores a new appearance and signals darkChanged only when it differs.
 */
#include "system_color_scheme.h"

namespace vell {

void SystemColorScheme::_setDark(bool dark) {
    if (dark == _dark) return;
    _dark = dark;
    emit darkChanged();
}

} // namespace vell

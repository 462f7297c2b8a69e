#pragma once

#include "system_color_scheme.h"

#include <QtQml/qqml.h>

namespace vell {

// SystemColorScheme as a QML type of the window's module.
struct SystemColorSchemeQml {
    Q_GADGET
    QML_FOREIGN(vell::SystemColorScheme)
    QML_NAMED_ELEMENT(SystemColorScheme)
};

} // namespace vell

/*
 * Names each tray state's picture file, the name the Windows build loads from its resources and
 * tray_pictures writes.
 */
#include "tray_icon.h"

namespace vell {

namespace {

// Indexed by TrayState.
constexpr std::array<const char*, 5> kStateNames{"not-connected", "connecting", "connected",
                                                 "disconnecting", "error"};

} // namespace

// E.g. connecting at size 22 gives "connecting-22.png"; at() throws for a value past the five
// names.
QString trayPictureName(TrayState state, int size) {
    return QStringLiteral("%1-%2.png")
        .arg(QLatin1String(kStateNames.at(static_cast<std::size_t>(state))))
        .arg(size);
}

} // namespace vell

/*
 * Keeps the chosen appearance and the system's darkness. vellTheme rebuilds the whole value set
 * only when the darkness these give differs from the current theme's.
 */
#include "current_theme.h"

#include "models/enum_names.h"

namespace vell {

CurrentTheme::CurrentTheme(QObject* parent) : QObject(parent), _theme(vellTheme(false)) {}

void CurrentTheme::setAppearance(const QString& name) {
    _apply(findEnum<AppAppearance>(kAppearanceNames, name).value_or(AppAppearance::system),
           _systemDark);
}

void CurrentTheme::setSystemDark(bool dark) {
    _apply(_appearance, dark);
}

void CurrentTheme::_apply(AppAppearance appearance, bool systemDark) {
    // When neither input changed, no signal is emitted.
    if (appearance == _appearance && systemDark == _systemDark) return;
    _appearance = appearance;
    _systemDark = systemDark;
    const bool wantDark =
        appearance == AppAppearance::dark || (appearance == AppAppearance::system && systemDark);
    // Only an input changed: changed still tells readers of appearance and systemDark, and the
    // theme is kept.
    if (wantDark == dark()) {
        emit changed();
        return;
    }
    _theme = vellTheme(wantDark);
    // switching is true only while changed is being emitted, so handlers run during that emission
    // see it.
    _switching = true;
    emit switchingChanged();
    emit changed();
    _switching = false;
    emit switchingChanged();
}

} // namespace vell

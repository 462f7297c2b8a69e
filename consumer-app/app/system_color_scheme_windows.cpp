#include "system_color_scheme.h"

#include <windows.h>

namespace vell {

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    // 0 asks for dark; a missing value (older systems) means light.
    _setDark(status == ERROR_SUCCESS && lightTheme == 0);
}

} // namespace vell

#include "system_color_scheme.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <functional>

namespace vell {

namespace {

const wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";

// 0 asks for dark; a missing value (older systems) or one of another type means light.
bool prefersDark(HKEY key) {
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status = RegGetValueW(key, nullptr, kAppsUseLightTheme, RRF_RT_REG_DWORD, nullptr,
                                        &lightTheme, &size);
    return status == ERROR_SUCCESS && lightTheme == 0;
}

// The open key, with a change notification armed on an event that the Qt event loop waits
// on, so every change arrives on the thread of the scheme. A notification fires once: it is
// armed again before the value is read, so a change right after the read is not missed.
class RegistryWatch : public QObject {
public:
    RegistryWatch(QObject* parent, HKEY key, HANDLE changed, std::function<void(bool)> apply)
        : QObject(parent), _key(key), _changed(changed), _apply(std::move(apply)),
          _notifier(changed) {
        QObject::connect(&_notifier, &QWinEventNotifier::activated, this, [this] { _read(); });
        _read();
    }
    RegistryWatch(const RegistryWatch&) = delete;
    RegistryWatch& operator=(const RegistryWatch&) = delete;

    ~RegistryWatch() override {
        _notifier.setEnabled(false);
        RegCloseKey(_key);
        CloseHandle(_changed);
    }

private:
    void _read() {
        // Without an armed notification the scheme keeps the value it read last.
        const bool armed = RegNotifyChangeKeyValue(_key, FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                                                   _changed, TRUE) == ERROR_SUCCESS;
        _notifier.setEnabled(armed);
        _apply(prefersDark(_key));
    }

    HKEY _key;
    HANDLE _changed;
    std::function<void(bool)> _apply;
    QWinEventNotifier _notifier;
};

} // namespace

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
    HKEY key = nullptr;
    // Windows 10 and later always have the key; without it the appearance stays light.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE | KEY_NOTIFY, &key) !=
        ERROR_SUCCESS)
        return;
    // Auto-reset, so that one notification wakes the event loop once.
    HANDLE changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!changed) {
        _setDark(prefersDark(key));
        RegCloseKey(key);
        return;
    }
    new RegistryWatch(this, key, changed, [this](bool dark) { _setDark(dark); });
}

} // namespace vell

/*
 * Opens the Windows network status settings page by launching explorer.exe with an ms-settings
 * URI. Explorer is named by its absolute path under the system Windows directory, so no search
 * path chooses the program.
 */
#include "vpn/network_settings_windows.h"

#include "vpn/network_settings.h"

#include <windows.h>

namespace vell {

namespace {

// The Windows directory; empty on failure.
std::wstring windowsDirectory() {
    // On success the call returns the length without the terminator; when the buffer is too small
    // it returns the size needed including it. A result at least the buffer size therefore means
    // retry with that size, and a second such result gives up.
    std::wstring directory(MAX_PATH, L'\0');
    UINT length = GetSystemWindowsDirectoryW(directory.data(), static_cast<UINT>(directory.size()));
    if (length >= directory.size()) {
        directory.resize(length);
        length = GetSystemWindowsDirectoryW(directory.data(), static_cast<UINT>(directory.size()));
        if (length >= directory.size()) return {};
    }
    directory.resize(length);
    return directory;
}

std::wstring explorerPath(std::wstring directory) {
    while (!directory.empty() && directory.back() == L'\\')
        directory.pop_back();
    return directory.empty() ? std::wstring() : directory + L"\\explorer.exe";
}

} // namespace

std::wstring networkSettingsCommandLine(std::wstring windowsDirectory) {
    const std::wstring explorer = explorerPath(std::move(windowsDirectory));
    if (explorer.empty()) return {};
    // A Windows path cannot contain a quotation mark, so quoting it whole is exact.
    return L"\"" + explorer + L"\" ms-settings:network-status";
}

bool openNetworkSettings() {
    const std::wstring directory = windowsDirectory();
    const std::wstring explorer = explorerPath(directory);
    std::wstring commandLine = networkSettingsCommandLine(directory);
    if (commandLine.empty()) return false;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The absolute path is passed as the application name, so the command line's first token only
    // serves as the program's own first argument.
    if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started))
        return false;
    // Both handles are closed at once; the started process runs on and nothing waits for it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

} // namespace vell

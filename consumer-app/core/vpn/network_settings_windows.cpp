#include "vpn/network_settings.h"

#include <windows.h>

#include <string>

namespace vell {

namespace {

// The Windows directory, without a trailing backslash; empty on failure.
std::wstring windowsDirectory() {
    std::wstring directory(MAX_PATH, L'\0');
    UINT length = GetSystemWindowsDirectoryW(directory.data(), static_cast<UINT>(directory.size()));
    if (length >= directory.size()) {
        directory.resize(length);
        length = GetSystemWindowsDirectoryW(directory.data(), static_cast<UINT>(directory.size()));
        if (length >= directory.size()) return {};
    }
    directory.resize(length);
    while (!directory.empty() && directory.back() == L'\\')
        directory.pop_back();
    return directory;
}

} // namespace

bool openNetworkSettings() {
    const std::wstring directory = windowsDirectory();
    if (directory.empty()) return false;
    const std::wstring explorer = directory + L"\\explorer.exe";
    // A Windows path cannot contain a quotation mark, so quoting it whole is exact.
    std::wstring commandLine = L"\"" + explorer + L"\" ms-settings:network-status";

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started))
        return false;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

} // namespace vell

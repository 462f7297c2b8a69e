// Stands in for WireGuard for Windows' wireguard.exe: "/installtunnelservice FILE" installs and
// starts the service "WireGuardTunnel$VellVPN" running this program as "/tunnelservice FILE".
// Marker files beside it script failures: "install-fails", and "stubborn" (ignores stop).
#include <windows.h>

#include <string>

namespace {

const wchar_t* serviceName = L"WireGuardTunnel$VellVPN";
SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;
SERVICE_STATUS status{};

std::wstring ownPath() {
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    return std::wstring(buffer, n);
}

bool marker(const wchar_t* name) {
    std::wstring path = ownPath();
    path = path.substr(0, path.find_last_of(L'\\') + 1) + name;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void report(DWORD state) {
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI onControl(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP && !marker(L"stubborn")) SetEvent(stopEvent);
    return NO_ERROR;
}

void WINAPI serviceMain(DWORD, wchar_t**) {
    statusHandle = RegisterServiceCtrlHandlerExW(L"", onControl, nullptr);
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    report(SERVICE_RUNNING);
    WaitForSingleObject(stopEvent, INFINITE);
    report(SERVICE_STOPPED);
}

int install(const std::wstring& file) {
    if (marker(L"install-fails")) return 1;
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return 2;
    const std::wstring line = L"\"" + ownPath() + L"\" /tunnelservice \"" + file + L"\"";
    SC_HANDLE service =
        CreateServiceW(manager, serviceName, serviceName, SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                       line.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!service) return 3;
    int rc = StartServiceW(service, 0, nullptr) ? 0 : 4;
    for (int i = 0; rc == 0 && i < 100; ++i) {
        SERVICE_STATUS s{};
        if (QueryServiceStatus(service, &s) && s.dwCurrentState == SERVICE_RUNNING) break;
        Sleep(100);
    }
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return rc;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"/installtunnelservice") return install(argv[2]);
    if (argc >= 3 && CompareStringOrdinal(argv[1], -1, L"/tunnelservice", -1, TRUE) == CSTR_EQUAL) {
        SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(L""), serviceMain},
                                        {nullptr, nullptr}};
        return StartServiceCtrlDispatcherW(table) ? 0 : 5;
    }
    return 9;
}

// Stands in for WireGuard for Windows' wireguard.exe: "/installtunnelservice FILE" installs and
// starts the service "WireGuardTunnel$VellVPN" running this program as "/tunnelservice FILE".
// Marker files beside it script failures: "install-fails", and "stubborn" (ignores stop); with
// "handshake", the running service reads its configuration and, as a peer answering at once,
// leaves for wg.exe the line "PEER-KEY<TAB>NOW" in "wg-output.txt", which goes when it stops.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const wchar_t* serviceName = L"WireGuardTunnel$VellVPN";
SERVICE_STATUS_HANDLE statusHandle = nullptr;
HANDLE stopEvent = nullptr;
SERVICE_STATUS status{};
std::wstring configFile;

std::wstring ownPath() {
    wchar_t buffer[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
    return std::wstring(buffer, n);
}

std::wstring besideMe(const wchar_t* name) {
    const std::wstring path = ownPath();
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

bool marker(const wchar_t* name) {
    return GetFileAttributesW(besideMe(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The "PublicKey" of the configuration's peer section; empty when there is none.
std::string peerKey(const std::wstring& file) {
    std::ifstream in(file.c_str());
    std::string line;
    bool peer = false;
    const std::string prefix = "PublicKey = ";
    while (std::getline(in, line)) {
        if (line == "[Peer]") peer = true;
        if (peer && line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return {};
}

std::int64_t unixSeconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    // 100-ns ticks since 1601; 11644473600 s lie between 1601 and 1970.
    return static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
}

// Written whole, then moved into place, so wg.exe never reads half a line.
void reportHandshake() {
    const std::string key = peerKey(configFile);
    if (key.empty()) return;
    std::ostringstream line;
    line << key << "\t" << unixSeconds() << "\n";
    const std::wstring part = besideMe(L"wg-output.part");
    {
        std::ofstream out(part.c_str(), std::ios::binary | std::ios::trunc);
        out << line.str();
    }
    MoveFileExW(part.c_str(), besideMe(L"wg-output.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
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
    const bool handshake = marker(L"handshake");
    if (handshake) reportHandshake();
    report(SERVICE_RUNNING);
    WaitForSingleObject(stopEvent, INFINITE);
    if (handshake) DeleteFileW(besideMe(L"wg-output.txt").c_str());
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
        configFile = argv[2];
        SERVICE_TABLE_ENTRYW table[] = {{const_cast<wchar_t*>(L""), serviceMain},
                                        {nullptr, nullptr}};
        return StartServiceCtrlDispatcherW(table) ? 0 : 5;
    }
    return 9;
}

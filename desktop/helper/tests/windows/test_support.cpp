/*
 * Helpers for the Windows tests: process paths and random names, raw file reads and writes, a
 * child process with optional piped standard input and output, a host whose answers the test sets,
 * a temporary install folder under Program Files, control of the tunnel service through the
 * service manager, and a byte writer other threads can wait on. installFolder lays out the helper
 * beside a tools folder and a runtime folder. Its destructor removes the tunnel service before
 * deleting the folder, so a later test does not meet a leftover service. The service helpers poll
 * the service manager every 50 ms for up to 100 rounds, about five seconds.
 */
#include "test_support.h"

#include "command_line_windows.h"
#include "crypto_bcrypt.h"
#include "engine_windows.h"
#include "security_windows.h"

#include <chrono>
#include <filesystem>

namespace vell::test {

// GetModuleFileNameW with no module gives this executable's path and returns the count of
// characters it wrote, which sizes the string directly.
std::wstring testProgram() {
    wchar_t buffer[32768];
    return std::wstring(buffer, GetModuleFileNameW(nullptr, buffer, 32768));
}

std::wstring testDirectory() {
    return directoryOf(testProgram());
}

// Each random byte becomes two lowercase hex digits, high nibble first, so a byte 0xa7 gives "a7"
// and 8 bytes give 16 characters.
std::wstring randomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    randomBytes(data.data(), data.size());
    std::wstring out;
    for (unsigned char b : data) {
        out += L"0123456789abcdef"[b >> 4];
        out += L"0123456789abcdef"[b & 15];
    }
    return out;
}

// Wine's ntdll exports wine_get_version and the Windows one does not, so finding that export tells
// the two apart.
bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads 4096-byte chunks until ReadFile fails or returns zero at end of file; a file that cannot
// be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::wstring& path) {
    ownedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (file && ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    return out;
}

// CREATE_ALWAYS truncates an existing file, and the whole content goes out in one WriteFile call.
void writeBytes(const std::wstring& path, const std::string& bytes) {
    ownedHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD wrote = 0;
    if (file)
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
}

// The executable also leads the command line, because the child's argv[0] comes from that line and
// not from the path passed to CreateProcessW.
child::child(const std::wstring& exe, const std::vector<std::wstring>& args, bool pipes) {
    std::vector<std::wstring> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::wstring line = commandLine(all);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    ownedHandle childIn, childOut;
    if (pipes) {
        // Both pipes start inheritable, then the ends this process keeps lose the inherit flag, so
        // only the child's ends pass through CreateProcessW; otherwise the child would hold a copy
        // of the input write end and never see end of input after closeInput.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE r = nullptr, w = nullptr;
        CreatePipe(&r, &w, &inherit, 0);
        childIn.reset(r);
        _input.reset(w);
        SetHandleInformation(w, HANDLE_FLAG_INHERIT, 0);
        CreatePipe(&r, &w, &inherit, 0);
        _output.reset(r);
        childOut.reset(w);
        SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
        // With STARTF_USESTDHANDLES all three handles are taken from si, so standard error is set
        // to this process's own.
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = childIn.get();
        si.hStdOutput = childOut.get();
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION pi{};
    // Handles are inherited only with pipes; childIn and childOut close when the constructor
    // returns, leaving the child as the only holder of those ends, so its exit ends our reads. If
    // creation fails, started() stays false and pid stays 0.
    if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, pipes, 0, nullptr, nullptr, &si,
                       &pi)) {
        _process.reset(pi.hProcess);
        CloseHandle(pi.hThread);
        _pid = pi.dwProcessId;
    }
}

// A zero-timeout wait tells a running process from one that has exited; a running one is killed
// with exit code 99 and given up to five seconds to finish exiting.
child::~child() {
    if (_process && WaitForSingleObject(_process.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(_process.get(), 99);
        WaitForSingleObject(_process.get(), 5000);
    }
}

// True only when every byte went out in one WriteFile; false without piped input or after
// closeInput.
bool child::write(const std::string& bytes) {
    DWORD wrote = 0;
    return _input &&
           WriteFile(_input.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                     nullptr) &&
           wrote == bytes.size();
}

// Reads one byte at a time so nothing past the newline is taken from the pipe; a trailing carriage
// return is dropped, so "held\r\n" gives "held".
std::string child::readLine() {
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (_output && ReadFile(_output.get(), &c, 1, &got, nullptr) && got == 1 && c != '\n')
        line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Blocks until every write end of the output pipe is closed, which here happens when the child
// exits.
std::string child::readAll() {
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (_output && ReadFile(_output.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    return out;
}

// A timeout, a failed wait or no process all give nullopt; the exit code is read only after the
// process is signalled.
std::optional<DWORD> child::wait(DWORD ms) {
    if (!_process || WaitForSingleObject(_process.get(), ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(_process.get(), &code);
    return code;
}

// A DACL set by the test is returned as given; otherwise the path is ignored and the text comes
// from the same admin-only SDDL the engine compares against, so the engine's check matches.
result<std::wstring> testHost::directoryDacl(const std::wstring& path) {
    if (dacl) return *dacl;
    static_cast<void>(path);
    auto sd = securityDescriptor::fromSddl(adminOnlySddl);
    if (!sd.ok()) return result<std::wstring>::failure(sd.err);
    return sd.value->daclText();
}

installFolder::installFolder() {
    _path = joinPath(systemHost().programFiles().value, L"vellvpn-test-" + randomHex(8));
    CreateDirectoryW(_path.c_str(), nullptr);
    // The tools folder must exist before the two tool programs are copied into it from beside the
    // test program.
    CreateDirectoryW(tools().c_str(), nullptr);
    CopyFileW(joinPath(testDirectory(), L"wireguard.exe").c_str(), tool(L"wireguard").c_str(),
              FALSE);
    CopyFileW(joinPath(testDirectory(), L"wg.exe").c_str(), tool(L"wg").c_str(), FALSE);
}

installFolder::~installFolder() {
    // The marker goes first, then the service, then the folder; remove_all takes an error_code so
    // a failure does not throw from the destructor.
    unmark(L"stubborn");
    removeTunnelService();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(_path), ignored);
}

std::wstring installFolder::helper() const {
    return joinPath(_path, L"vellvpn-helper.exe");
}
std::wstring installFolder::tools() const {
    return joinPath(_path, toolsFolder);
}
std::wstring installFolder::tool(const std::wstring& name) const {
    return joinPath(tools(), name + L".exe");
}
std::wstring installFolder::runtime() const {
    return joinPath(_path, runtimeFolder);
}
std::wstring installFolder::config() const {
    return joinPath(runtime(), configFileName);
}

void installFolder::copyIn(const std::wstring& built, const std::wstring& as) const {
    CopyFileW(joinPath(testDirectory(), built).c_str(), joinPath(_path, as).c_str(), FALSE);
}

void installFolder::mark(const std::wstring& name) const {
    // A marker file sits in the tools folder and holds the text "1".
    writeBytes(joinPath(tools(), name), "1");
}
void installFolder::unmark(const std::wstring& name) const {
    DeleteFileW(joinPath(tools(), name).c_str());
}

// A service that cannot be opened gives exists false with all other fields zero; fields whose
// query fails also stay zero.
serviceState tunnelService() {
    serviceState out;
    serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    serviceHandle service(OpenServiceW(manager.get(), tunnelServiceName,
                                       SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS));
    if (!service) return out;
    out.exists = true;
    SERVICE_STATUS status{};
    if (QueryServiceStatus(service.get(), &status)) out.state = status.dwCurrentState;
    DWORD size = 0;
    // The call without a buffer only reports the needed size; the DWORD vector keeps the struct
    // aligned, and its extra element covers a size that is not a multiple of four.
    QueryServiceConfigW(service.get(), nullptr, 0, &size);
    std::vector<DWORD> buffer(size / sizeof(DWORD) + 1);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (QueryServiceConfigW(service.get(), config, size, &size)) {
        out.startType = config->dwStartType;
        out.commandLine = config->lpBinaryPathName;
    }
    return out;
}

// Success means the service was created with demand start, started, and reported SERVICE_RUNNING
// within about five seconds; a service that already exists makes CreateServiceW fail, giving
// false.
bool installService(const std::wstring& commandLine) {
    serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    serviceHandle service(
        CreateServiceW(manager.get(), tunnelServiceName, tunnelServiceName, SERVICE_ALL_ACCESS,
                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                       commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service || !StartServiceW(service.get(), 0, nullptr)) return false;
    for (int i = 0; i < 100; ++i) {
        if (tunnelService().state == SERVICE_RUNNING) return true;
        Sleep(50);
    }
    return false;
}

// ControlService fails on a service that is not running, so stopping an already stopped service
// gives false.
bool stopServiceDirectly() {
    serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    serviceHandle service(
        OpenServiceW(manager.get(), tunnelServiceName, SERVICE_STOP | SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    if (!service || !ControlService(service.get(), SERVICE_CONTROL_STOP, &status)) return false;
    for (int i = 0; i < 100; ++i) {
        if (QueryServiceStatus(service.get(), &status) && status.dwCurrentState == SERVICE_STOPPED)
            return true;
        Sleep(50);
    }
    return false;
}

// Errors at each step are ignored; the final loop waits because the service stays visible until
// the service manager finishes deleting it.
void removeTunnelService() {
    if (!tunnelService().exists) return;
    stopServiceDirectly();
    serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    serviceHandle service(OpenServiceW(manager.get(), tunnelServiceName, DELETE));
    if (service) DeleteService(service.get());
    for (int i = 0; i < 100 && tunnelService().exists; ++i)
        Sleep(50);
}

error collectingWriter::write(std::string_view bytes) {
    {
        std::lock_guard lock(_mu);
        _bytes.append(bytes);
    }
    // The lock is released before notify_all, so a woken waiter can take it at once.
    _changed.notify_all();
    return {};
}

bool collectingWriter::waitFor(const std::string& text, DWORD ms) {
    std::unique_lock lock(_mu);
    // The predicate is checked before any wait, so text that has already arrived returns true at
    // once; false after ms milliseconds without it.
    return _changed.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return _bytes.find(text) != std::string::npos; });
}

std::string collectingWriter::bytes() {
    std::lock_guard lock(_mu);
    return _bytes;
}

} // namespace vell::test

/*
 * Runs the VPN tunnel through WireGuard for Windows tools in a folder beside the helper.
 * newWindowsEngine checks elevation and the helper's place under Program Files, takes a global
 * named mutex so a second engine is refused, then creates the runtime folder with an admin-only
 * DACL and refuses it if it is a reparse point or its DACL differs. start writes the peer config
 * there, has wireguard.exe install its tunnel service and sets it to demand start. stop stops and
 * deletes that service only when its command line names our tool and config, then deletes the
 * config; handshake asks wg.exe for the latest handshake time.
 */
#include "engine_windows.h"

#include "command_line_windows.h"
#include "handle_windows.h"
#include "handshake.h"
#include "run_tool_windows.h"
#include "security_windows.h"
#include "text_windows.h"

#include <windows.h>

#include <thread>
#include <vector>

namespace vell {
namespace {

bool fileMissing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// The private key is in the file: only "not there" counts as removed.
error removeConfig(const std::wstring& path) {
    // Any other failure, such as access denied or a sharing violation, is returned, since the key
    // file may still be there.
    if (DeleteFileW(path.c_str()) || fileMissing(GetLastError())) return {};
    return lastError();
}

error writeAll(HANDLE file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // WriteFile takes a DWORD length, so the text goes out in pieces of at most 1 MiB; a short
        // write advances by what was written and the loop continues.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        DWORD wrote = 0;
        if (!WriteFile(file, text.data() + done, chunk, &wrote, nullptr)) return lastError();
        done += wrote;
    }
    return {};
}

result<std::wstring> serviceCommandLine(SC_HANDLE service) {
    DWORD size = 0;
    // The call without a buffer must fail with ERROR_INSUFFICIENT_BUFFER and report the needed
    // size; any other outcome is returned as an error.
    QueryServiceConfigW(service, nullptr, 0, &size);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return result<std::wstring>::failure(lastError());
    std::vector<DWORD> buffer(size / sizeof(DWORD) + 1);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service, config, size, &size))
        return result<std::wstring>::failure(lastError());
    return {config->lpBinaryPathName ? std::wstring(config->lpBinaryPathName) : std::wstring{}, {}};
}

class windowsEngine final : public engine {
public:
    windowsEngine(HANDLE mutex, const std::wstring& helperDirectory)
        : _mutex(mutex), _directory(joinPath(helperDirectory, runtimeFolder)),
          _tools(joinPath(helperDirectory, toolsFolder)) {}
    windowsEngine(const windowsEngine&) = delete;
    windowsEngine& operator=(const windowsEngine&) = delete;
    ~windowsEngine() override { close(); }

    const std::wstring& directory() const { return _directory; }

    // ReleaseMutex succeeds only on the thread that acquired the mutex; the handle is cleared so a
    // second call, including the one from the destructor, does nothing.
    void close() override {
        if (!_mutex) return;
        ReleaseMutex(_mutex);
        CloseHandle(_mutex);
        _mutex = nullptr;
    }

    result<std::int64_t> handshake() override {
        auto output = runTool(tool(L"wg"), {L"show", tunnelName, L"latest-handshakes"});
        if (!output.ok()) return result<std::int64_t>::failure(output.err);
        return parseHandshake(output.value);
    }

    error start(const peerConfig& config) override {
        auto sd = securityDescriptor::fromSddl(adminOnlySddl);
        if (!sd.ok()) return sd.err;
        const std::wstring file = path();
        // CREATE_NEW fails when a config file already exists, so a file left behind blocks start
        // until stop removes it; the admin-only descriptor is applied as the file is created.
        ownedHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, sd.value->attributes(),
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle) return lastError();
        std::string text = config.text();
        const error written = writeAll(handle.get(), text);
        // The plaintext copy is wiped before any error is returned; the file was opened with no
        // sharing, so it is closed before wireguard.exe has to read it.
        wipe(text);
        const bool closed = CloseHandle(handle.release()) != 0;
        if (!written.empty()) return written;
        if (!closed) return lastError();

        // If the tool fails, the config file stays on disk until stop removes it.
        auto installed = runTool(tool(L"wireguard"), {L"/installtunnelservice", file});
        if (!installed.ok()) return installed.err;

        serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        if (!manager) return lastError();
        serviceHandle service(OpenServiceW(manager.get(), tunnelServiceName,
                                           SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG));
        if (!service) return lastError();
        // Only the start type changes: the tunnel must not come back by itself at boot.
        if (!ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_DEMAND_START,
                                  SERVICE_NO_CHANGE, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr))
            return lastError();
        return {};
    }

    error stop() override {
        serviceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        if (!manager) return lastError();
        serviceHandle service(
            OpenServiceW(manager.get(), tunnelServiceName,
                         SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_STOP | DELETE));
        if (!service) {
            // A missing service counts as already stopped, and only the config file is removed.
            if (GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return removeConfig(path());
            return lastError();
        }

        auto line = serviceCommandLine(service.get());
        if (!line.ok()) return line.err;
        if (!ours(line.value)) return engineErrors::foreignService;

        SERVICE_STATUS status{};
        // A service that is already stopped reports ERROR_SERVICE_NOT_ACTIVE, which is accepted;
        // the wait loop then sees SERVICE_STOPPED at once.
        if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status) &&
            GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
            return lastError();

        // Polls every 100 ms for up to 20 seconds; on timeout the service and the config file are
        // both left in place.
        const auto deadline = std::chrono::steady_clock::now() + serviceStopWait;
        for (;;) {
            if (!QueryServiceStatus(service.get(), &status)) return lastError();
            if (status.dwCurrentState == SERVICE_STOPPED) break;
            if (std::chrono::steady_clock::now() > deadline) return engineErrors::stopTimeout;
            std::this_thread::sleep_for(serviceStopPoll);
        }

        // ERROR_SERVICE_MARKED_FOR_DELETE means a delete is already pending and counts as done;
        // the config file is removed only after the delete.
        if (!DeleteService(service.get()) && GetLastError() != ERROR_SERVICE_MARKED_FOR_DELETE)
            return lastError();
        return removeConfig(path());
    }

private:
    std::wstring path() const { return joinPath(_directory, configFileName); }
    std::wstring tool(const std::wstring& name) const { return joinPath(_tools, name + L".exe"); }

    // Only the service WireGuard for Windows installed for our file is ours to stop.
    bool ours(const std::wstring& line) const {
        // Example: <helper>\wireguard\wireguard.exe /tunnelservice <helper>\runtime\VellVPN.conf
        // splits into three arguments; both paths compare without case, the switch exactly.
        auto args = splitCommandLine(line);
        return args.ok() && args.value.size() == 3 &&
               equalIgnoringCase(args.value[0], tool(L"wireguard")) &&
               args.value[1] == L"/tunnelservice" && equalIgnoringCase(args.value[2], path());
    }

    HANDLE _mutex;
    std::wstring _directory;
    std::wstring _tools;
};

// The mutex is created unowned and then taken with a zero wait; WAIT_ABANDONED means an earlier
// owner ended while holding it and still gives ownership to this thread, while a timeout means
// another engine holds it.
result<HANDLE> acquireMutex(securityDescriptor& sd) {
    HANDLE mutex = CreateMutexW(sd.attributes(), FALSE, engineMutexName);
    if (!mutex) return result<HANDLE>::failure(lastError());
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return result<HANDLE>::failure(engineErrors::sessionBusy);
    }
    return {mutex, {}};
}

} // namespace

// Checks run in order: elevation, helper location, mutex, runtime folder, its attributes, its
// DACL; once the engine exists, each failure return destroys it and so releases the mutex.
result<std::unique_ptr<engine>> newWindowsEngine(windowsHost& host) {
    using out = result<std::unique_ptr<engine>>;
    auto elevated = host.elevated();
    if (!elevated.ok() || !elevated.value) return out::failure(engineErrors::authorization);
    auto exe = host.ownExecutable();
    if (!exe.ok()) return out::failure(exe.err);
    const std::wstring helperDirectory = directoryOf(exe.value);
    auto programFiles = host.programFiles();
    if (!programFiles.ok()) return out::failure(programFiles.err);
    if (!strictlyBelow(programFiles.value, helperDirectory))
        return out::failure(engineErrors::notInstalled);

    auto sd = securityDescriptor::fromSddl(adminOnlySddl);
    if (!sd.ok()) return out::failure(sd.err);
    auto mutex = acquireMutex(*sd.value);
    if (!mutex.ok()) return out::failure(mutex.err);
    auto e = std::make_unique<windowsEngine>(mutex.value, helperDirectory);

    const std::wstring& dir = e->directory();
    // An existing folder is accepted here, which is why the attribute and DACL checks follow.
    if (!CreateDirectoryW(dir.c_str(), sd.value->attributes()) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        return out::failure(lastError()); // the engine's destructor releases the mutex
    const DWORD attributes = GetFileAttributesW(dir.c_str());
    // A reparse point is refused so the config is not written through a link to some other place.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return out::failure(engineErrors::unsafePath);
    auto want = sd.value->daclText();
    auto have = host.directoryDacl(dir);
    // Both sides are DACL text and must match exactly; a failure to get either one also refuses
    // the folder.
    if (!want.ok() || !have.ok() || want.value != have.value)
        return out::failure(engineErrors::unsafeAcl);
    return out{std::move(e), {}};
}

} // namespace vell

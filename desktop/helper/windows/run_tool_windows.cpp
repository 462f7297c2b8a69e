/*
 * Runs an external tool with a fixed minimal environment and no standard input, captures its
 * output, and enforces a deadline. runTool creates two outputPipes, keeping stdout up to
 * toolOutputMax and stderr up to 512 bytes, and opens NUL for input. It starts the process with an
 * inheritedHandles list so that only those three handles are passed on. It then waits on both
 * pipes' read events and the process together, completing each read as it finishes, until the
 * process has exited and both pipes have ended. A nonzero exit status becomes an error that
 * includes the kept stderr, and stdout beyond its limit fails the call.
 */
#include "run_tool_windows.h"

#include "command_line_windows.h"
#include "crypto_bcrypt.h"
#include "handle_windows.h"
#include "text_windows.h"

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

namespace vell {
namespace {

constexpr std::size_t stderrKept = 512;

// Tools see this and nothing of the broker's environment; the folders come from the system, not
// from the environment the broker was started with.
result<std::wstring> toolEnvironment() {
    std::array<wchar_t, MAX_PATH> system{};
    std::array<wchar_t, MAX_PATH> windows{};
    // Each call returns the length copied, or the size needed when MAX_PATH is too small, so a
    // value of MAX_PATH or more is rejected.
    const UINT s = GetSystemDirectoryW(system.data(), MAX_PATH);
    const UINT w = GetSystemWindowsDirectoryW(windows.data(), MAX_PATH);
    if (s == 0 || s >= MAX_PATH || w == 0 || w >= MAX_PATH)
        return result<std::wstring>::failure(lastError());
    const std::wstring sys(system.data(), s);
    const std::wstring win(windows.data(), w);
    // Sorted by name, each entry ended by a NUL and the block by one more.
    std::wstring block = L"PATH=" + sys + L";" + win;
    block += L'\0';
    // SystemDrive is the Windows directory up to its first backslash: C:\Windows gives C:.
    block += L"SystemDrive=" + win.substr(0, win.find(L'\\'));
    block += L'\0';
    block += L"SystemRoot=" + win;
    block += L'\0';
    // The extra NUL closes the whole block, which a Unicode environment for CreateProcessW must
    // end with.
    block += L'\0';
    return {block, {}};
}

// The one list of handles a tool inherits, however many other handles of the broker are
// inheritable at the time (another tool's pipes, for one).
class inheritedHandles {
public:
    inheritedHandles(const inheritedHandles&) = delete;
    inheritedHandles& operator=(const inheritedHandles&) = delete;
    ~inheritedHandles() {
        if (_ready) DeleteProcThreadAttributeList(list());
    }

    static result<std::unique_ptr<inheritedHandles>> create(std::array<HANDLE, 3> handles) {
        using out = result<std::unique_ptr<inheritedHandles>>;
        auto h = std::unique_ptr<inheritedHandles>(new inheritedHandles(handles));
        SIZE_T size = 0;
        // The first call only reports the size needed for one attribute; it fails by design, so
        // its result is not checked.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        h->_storage.resize(size);
        if (!InitializeProcThreadAttributeList(h->list(), 1, 0, &size))
            return out::failure(lastError());
        // _ready is set as soon as initialisation succeeds, so the destructor deletes the list
        // even when the update below fails.
        h->_ready = true;
        // The attribute refers to _handles inside this object, so the object must outlive
        // CreateProcessW.
        if (!UpdateProcThreadAttribute(h->list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                       h->_handles.data(), sizeof(HANDLE) * h->_handles.size(),
                                       nullptr, nullptr))
            return out::failure(lastError());
        return out{std::move(h), {}};
    }

    LPPROC_THREAD_ATTRIBUTE_LIST list() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(_storage.data());
    }

private:
    explicit inheritedHandles(std::array<HANDLE, 3> handles) : _handles(handles) {}

    std::array<HANDLE, 3> _handles;
    std::vector<unsigned char> _storage;
    bool _ready = false;
};

// Our end of one of the tool's output pipes, read with overlapped I/O so that both pipes and
// the process can be waited on together.
class outputPipe {
public:
    outputPipe(const outputPipe&) = delete;
    outputPipe& operator=(const outputPipe&) = delete;
    ~outputPipe() {
        // A read still pending writes into _ov and _buffer, so it is cancelled and awaited before
        // they are destroyed.
        if (_pending) {
            CancelIoEx(_server.get(), &_ov);
            DWORD n = 0;
            GetOverlappedResult(_server.get(), &_ov, &n, TRUE);
        }
    }

    // Creates the pipe and the tool's inheritable write end.
    static result<std::unique_ptr<outputPipe>> create(std::size_t keep) {
        using out = result<std::unique_ptr<outputPipe>>;
        // 16 random bytes give a 32-digit name for each pipe, and FILE_FLAG_FIRST_PIPE_INSTANCE
        // fails if that name is already taken.
        std::array<unsigned char, 16> random{};
        if (auto err = randomBytes(random.data(), random.size()); !err.empty())
            return out::failure(err);
        std::wstring name = L"\\\\.\\pipe\\VellVPN-tool-";
        for (unsigned char b : random) {
            name += L"0123456789abcdef"[b >> 4];
            name += L"0123456789abcdef"[b & 15];
        }
        auto p = std::unique_ptr<outputPipe>(new outputPipe(keep));
        // The server end is inbound only, has one instance, accepts local clients only and has a
        // 64 KiB input buffer.
        p->_server.reset(CreateNamedPipeW(
            name.c_str(),
            PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
            65536, 0, nullptr));
        if (!p->_server) return out::failure(lastError());
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // The write end is opened inheritable and without overlapped I/O, so the tool can use it
        // as an ordinary standard handle.
        p->_client.reset(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!p->_client) return out::failure(lastError());
        p->_event.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!p->_event) return out::failure(lastError());
        p->_ov.hEvent = p->_event.get();
        return out{std::move(p), {}};
    }

    HANDLE toolEnd() const { return _client.get(); }
    void closeToolEnd() { _client.reset(); }
    HANDLE event() const { return _event.get(); }
    // A pipe stays open until a read ends with ERROR_BROKEN_PIPE.
    bool open() const { return !_finished; }
    const std::string& bytes() const { return _bytes; }
    bool overflowed() const { return _overflowed; }

    // Starts the next read; the pipe is finished once the tool's end is closed.
    error issue() {
        // The event is reset and the OVERLAPPED is rebuilt before each read, so a stale signal or
        // result is never taken for the new read.
        ResetEvent(_event.get());
        _ov = OVERLAPPED{};
        _ov.hEvent = _event.get();
        if (ReadFile(_server.get(), _buffer.data(), static_cast<DWORD>(_buffer.size()), nullptr,
                     &_ov) ||
            GetLastError() == ERROR_IO_PENDING) {
            // An immediate success is still collected through the event, which the system signals
            // for it as well.
            _pending = true;
            return {};
        }
        return ended(GetLastError());
    }

    // Takes a completed read and starts the next.
    error complete() {
        DWORD n = 0;
        // This is called only after the event has fired, so there is no need to wait.
        const bool ok = GetOverlappedResult(_server.get(), &_ov, &n, FALSE);
        _pending = false;
        if (!ok) return ended(GetLastError());
        keep(n);
        return issue();
    }

private:
    explicit outputPipe(std::size_t keep) : _keep(keep) {}

    error ended(DWORD code) {
        if (code == ERROR_BROKEN_PIPE) {
            _finished = true;
            return {};
        }
        return windowsError(code);
    }

    void keep(DWORD n) {
        // Keeps at most _keep bytes and drops the rest, noting the loss. With _keep at 512, 500
        // bytes kept and a 100-byte read, 12 bytes are appended and overflowed is set.
        const std::size_t room = _keep > _bytes.size() ? _keep - _bytes.size() : 0;
        const std::size_t take = std::min<std::size_t>(room, n);
        _bytes.append(_buffer.data(), take);
        if (take < n) _overflowed = true;
    }

    std::size_t _keep;
    ownedHandle _server;
    ownedHandle _client;
    ownedHandle _event;
    OVERLAPPED _ov{};
    bool _pending = false;
    bool _finished = false;
    bool _overflowed = false;
    std::array<char, 4096> _buffer{};
    std::string _bytes;
};

} // namespace

result<std::string> runTool(const std::wstring& path, const std::vector<std::wstring>& args,
                            std::chrono::milliseconds limit) {
    using out = result<std::string>;
    // One deadline covers reading the output and waiting for the exit.
    const auto deadline = std::chrono::steady_clock::now() + limit;

    auto stdoutPipe = outputPipe::create(toolOutputMax);
    if (!stdoutPipe.ok()) return out::failure(stdoutPipe.err);
    auto stderrPipe = outputPipe::create(stderrKept);
    if (!stderrPipe.ok()) return out::failure(stderrPipe.err);
    outputPipe& o = *stdoutPipe.value;
    outputPipe& e = *stderrPipe.value;

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // NUL is opened inheritable as the tool's standard input, so its reads hit end of input at
    // once.
    ownedHandle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!nul) return out::failure(lastError());

    std::vector<std::wstring> all{path};
    all.insert(all.end(), args.begin(), args.end());
    // path also becomes the first element of the command line, ahead of args.
    std::wstring line = commandLine(all);

    auto environment = toolEnvironment();
    if (!environment.ok()) return out::failure(environment.err);
    auto inherited = inheritedHandles::create({nul.get(), o.toolEnd(), e.toolEnd()});
    if (!inherited.ok()) return out::failure(inherited.err);

    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.StartupInfo.wShowWindow = SW_HIDE;
    si.StartupInfo.hStdInput = nul.get();
    si.StartupInfo.hStdOutput = o.toolEnd();
    si.StartupInfo.hStdError = e.toolEnd();
    si.lpAttributeList = inherited.value->list();
    PROCESS_INFORMATION pi{};
    // The application name is given, so the program is never searched for on the path.
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT |
                            EXTENDED_STARTUPINFO_PRESENT,
                        environment.value.data(), nullptr, &si.StartupInfo, &pi))
        return out::failure(lastError());
    // Taking ownership right after the start means both handles are closed on every return below.
    ownedHandle process(pi.hProcess);
    ownedHandle thread(pi.hThread);
    // Only the tool holds the write ends now, so its exit ends the reads.
    nul.reset();
    o.closeToolEnd();
    e.closeToolEnd();

    // If a read cannot be started, the tool is killed, since nothing would drain its output.
    for (outputPipe* p : {&o, &e})
        if (auto err = p->issue(); !err.empty()) {
            TerminateProcess(process.get(), 1);
            return out::failure(err);
        }

    bool exited = false;
    // Loops until the process has exited and both pipes have ended; a pipe that finishes early
    // drops out of the wait set.
    while (!exited || o.open() || e.open()) {
        HANDLE waits[3];
        outputPipe* owners[3] = {};
        DWORD count = 0;
        for (outputPipe* p : {&o, &e})
            if (p->open()) {
                owners[count] = p;
                waits[count++] = p->event();
            }
        // The process handle goes last and has no owner, so an index without an owner means the
        // process exited.
        if (!exited) waits[count++] = process.get();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A deadline already past gives a zero wait, which times out at once unless something is
        // already signalled.
        const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
        const DWORD r = WaitForMultipleObjects(count, waits, FALSE, wait);
        if (r == WAIT_TIMEOUT) {
            TerminateProcess(process.get(), 1);
            // Gives the killed process up to 5000 ms to end before returning.
            WaitForSingleObject(process.get(), 5000);
            return out::failure(toolErrors::timedOut);
        }
        if (r >= WAIT_OBJECT_0 + count) {
            // Reached on WAIT_FAILED or an abandoned index; the error is captured before
            // TerminateProcess can change it.
            const error err = lastError();
            TerminateProcess(process.get(), 1);
            return out::failure(err);
        }
        const DWORD index = r - WAIT_OBJECT_0;
        if (owners[index]) {
            if (auto err = owners[index]->complete(); !err.empty()) {
                TerminateProcess(process.get(), 1);
                return out::failure(err);
            }
        } else {
            // Exit alone does not end the loop; reads continue until both pipes report a broken
            // pipe, so output written before exit is still collected.
            exited = true;
        }
    }

    DWORD status = 0;
    if (!GetExitCodeProcess(process.get(), &status)) return out::failure(lastError());
    // A nonzero status takes precedence over overflow, and the report carries at most 512 bytes of
    // stderr.
    if (status != 0) {
        std::string report = "tool exited with status " + std::to_string(status);
        if (!e.bytes().empty()) report += ": " + e.bytes();
        return out::failure(report);
    }
    // Output beyond toolOutputMax fails the call instead of returning a truncated result.
    if (o.overflowed()) return out::failure(toolErrors::outputTooLarge);
    return out{o.bytes(), {}};
}

} // namespace vell

/*
 * Implements the named pipe between launcher and broker. It covers unguessable pipe names,
 * overlapped byte transfers that a close from another thread can interrupt, the listening and
 * connecting ends, and checks on which process is at the other end. pipeListener::create and
 * accept give the launcher a pipeConnection, and openPipe gives the broker one. Every read and
 * write goes through transfer, which brackets the I/O with enter and leave so that close can put
 * off closing the handle until no call is using it.
 */
#include "pipe_windows.h"

#include "crypto_bcrypt.h"
#include "security_windows.h"
#include "termination_windows.h"
#include "text_windows.h"

#include <array>
#include <vector>

namespace vell {
namespace {

constexpr const wchar_t* hexDigits = L"0123456789abcdef";

// One manual-reset event and one OVERLAPPED per I/O call. The event starts unsignalled, and
// ready() is false when CreateEventW failed.
class overlappedCall {
public:
    overlappedCall() : _event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        _ov.hEvent = _event.get();
    }
    bool ready() const { return static_cast<bool>(_event); }
    OVERLAPPED* get() { return &_ov; }
    HANDLE event() const { return _event.get(); }

private:
    ownedHandle _event;
    OVERLAPPED _ov{};
};

} // namespace

result<std::wstring> randomPipeName() {
    std::array<unsigned char, pipeRandomBytes> bytes{};
    if (auto err = randomBytes(bytes.data(), bytes.size()); !err.empty())
        return result<std::wstring>::failure(err);
    std::wstring name = pipePrefix;
    for (unsigned char b : bytes) {
        // Each byte becomes two lowercase digits, high nibble first: 0x3c gives "3c", so 24 bytes
        // give 48 characters.
        name += hexDigits[b >> 4];
        name += hexDigits[b & 15];
    }
    return {name, {}};
}

bool validPipeName(const std::wstring& name) {
    const std::wstring_view prefix = pipePrefix;
    // The length is checked first, so the digit loop sees exactly 48 characters after the prefix.
    // Uppercase digits are rejected, which matches only what randomPipeName produces.
    if (name.size() != prefix.size() + pipeRandomBytes * 2 ||
        name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    }
    return true;
}

std::wstring pipeSddl(const std::wstring& userSid) {
    // userSid is inserted as it is, so it must already be SID text; the closing parenthesis ends
    // the last ACE.
    return pipeSddlPrefix + userSid + L")";
}

pipeConnection::pipeConnection(HANDLE pipe)
    : _pipe(pipe), _closedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Without the event a close could not interrupt a blocked call: treat it as closed.
    if (!_closedEvent) close();
}

pipeConnection::~pipeConnection() {
    forgetTermination(*this);
    // After close() has closed the handle, _pipe is null and nothing is closed twice.
    if (_pipe) CloseHandle(_pipe);
}

void pipeConnection::close() {
    std::lock_guard lock(_mu);
    if (_closed) return;
    _closed = true;
    if (_closedEvent) SetEvent(_closedEvent.get());
    // While a call is in flight, the handle stays open; the signalled event wakes that call, and
    // its leave() does the close.
    if (_busy == 0) {
        CloseHandle(_pipe);
        _pipe = nullptr;
    }
}

HANDLE pipeConnection::nativeHandle() {
    std::lock_guard lock(_mu);
    return _closed ? nullptr : _pipe;
}

HANDLE pipeConnection::enter() {
    std::lock_guard lock(_mu);
    // Counts the caller as a user of the handle. Each successful enter must be paired with exactly
    // one leave.
    if (_closed || !_pipe) return nullptr;
    ++_busy;
    return _pipe;
}

void pipeConnection::leave() {
    std::lock_guard lock(_mu);
    // The last call to leave after a close performs the CloseHandle that close() put off.
    if (--_busy == 0 && _closed && _pipe) {
        CloseHandle(_pipe);
        _pipe = nullptr;
    }
}

result<DWORD> pipeConnection::transfer(bool reading, void* buffer, DWORD size) {
    using out = result<DWORD>;
    HANDLE pipe = enter();
    if (!pipe) return out::failure(pipeErrors::closed);
    overlappedCall call;
    DWORD n = 0;
    DWORD code = ERROR_SUCCESS;
    // If the event could not be created, the call fails with CreateEventW's error before any I/O
    // starts.
    if (!call.ready()) {
        code = GetLastError();
    } else if ((reading ? ReadFile(pipe, buffer, size, nullptr, call.get())
                        : WriteFile(pipe, buffer, size, nullptr, call.get())) ||
               GetLastError() == ERROR_IO_PENDING) {
        // Index 0 is completion. Any other result, whether the close event or a failed wait, leads
        // to cancelling the I/O.
        HANDLE waits[2] = {call.event(), _closedEvent.get()};
        // A close while waiting cancels the call; its completion is still awaited, as the
        // system writes into the OVERLAPPED until then.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            CancelIoEx(pipe, call.get());
        // A cancelled call ends with ERROR_OPERATION_ABORTED, which is returned as a failure.
        if (!GetOverlappedResult(pipe, call.get(), &n, TRUE)) code = GetLastError();
    } else {
        code = GetLastError();
    }
    // leave runs only after the I/O has fully completed, so a concurrent close cannot close the
    // handle under an outstanding operation.
    leave();
    // The other end going away ends the stream of a read.
    if (reading && (code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED))
        return out{0, {}};
    if (code != ERROR_SUCCESS) return out::failure(windowsError(code));
    return out{n, {}};
}

result<std::size_t> pipeConnection::read(char* buffer, std::size_t size) {
    // Each call asks for at most 16384 bytes, so a 100000-byte buffer is filled one chunk per
    // call; 0 means the peer is gone.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, pipeBufferSize));
    auto got = transfer(true, buffer, chunk);
    if (!got.ok()) return result<std::size_t>::failure(got.err);
    return {got.value, {}};
}

error pipeConnection::write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, pipeBufferSize));
        auto wrote = transfer(false, const_cast<char*>(bytes.data() + done), chunk);
        if (!wrote.ok()) return wrote.err;
        // A zero-byte write would loop forever, so it is reported as a closed connection.
        if (wrote.value == 0) return pipeErrors::closed;
        done += wrote.value;
    }
    return {};
}

result<std::unique_ptr<pipeListener>> pipeListener::create(const std::wstring& name,
                                                           const std::wstring& sddl) {
    using out = result<std::unique_ptr<pipeListener>>;
    auto sd = securityDescriptor::fromSddl(sddl);
    if (!sd.ok()) return out::failure(sd.err);
    auto listener = std::unique_ptr<pipeListener>(new pipeListener);
    // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if the name already exists, and a limit of
    // one instance keeps any second server out. The descriptor from sddl decides who may open the
    // pipe.
    listener->_pipe.reset(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
        pipeBufferSize, pipeBufferSize, 0, sd.value->attributes()));
    if (!listener->_pipe) return out::failure(lastError());
    return out{std::move(listener), {}};
}

result<std::unique_ptr<pipeConnection>> pipeListener::accept(std::chrono::milliseconds wait) {
    using out = result<std::unique_ptr<pipeConnection>>;
    // After a timeout the listening handle is dropped, so any later accept fails as unavailable.
    if (!_pipe) return out::failure(pipeErrors::unavailable);
    overlappedCall call;
    if (!call.ready()) return out::failure(lastError());
    // ERROR_PIPE_CONNECTED means the client arrived before this call, which counts as success.
    if (!ConnectNamedPipe(_pipe.get(), call.get())) {
        const DWORD code = GetLastError();
        if (code == ERROR_IO_PENDING) {
            // A timeout cancels the connect, then waits for it to finish before the handle is
            // closed, since the OVERLAPPED lives on this stack.
            if (WaitForSingleObject(call.event(), static_cast<DWORD>(wait.count())) !=
                WAIT_OBJECT_0) {
                CancelIoEx(_pipe.get(), call.get());
                DWORD n = 0;
                GetOverlappedResult(_pipe.get(), call.get(), &n, TRUE);
                _pipe.reset();
                return out::failure(pipeErrors::acceptTimeout);
            }
            DWORD n = 0;
            // The event has already fired, so the result is read without waiting.
            if (!GetOverlappedResult(_pipe.get(), call.get(), &n, FALSE))
                return out::failure(lastError());
        } else if (code != ERROR_PIPE_CONNECTED) {
            return out::failure(windowsError(code));
        }
    }
    // The listener gives its handle to the connection and cannot accept again.
    return out{std::make_unique<pipeConnection>(_pipe.release()), {}};
}

result<std::unique_ptr<pipeConnection>> openPipe(const std::wstring& name,
                                                 std::chrono::milliseconds wait) {
    using out = result<std::unique_ptr<pipeConnection>>;
    // One deadline covers every attempt; a busy pipe is retried until it runs out.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // OPEN_EXISTING with no sharing only ever opens an existing pipe, and the overlapped flag
        // lets transfer wait on it.
        HANDLE h =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, nullptr);
        if (h != INVALID_HANDLE_VALUE) return out{std::make_unique<pipeConnection>(h), {}};
        if (GetLastError() != ERROR_PIPE_BUSY) return out::failure(lastError());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return out::failure(pipeErrors::openTimeout);
        // The result of WaitNamedPipeW is ignored; the loop simply tries CreateFileW again and
        // rechecks the deadline.
        WaitNamedPipeW(name.c_str(), static_cast<DWORD>(left.count()));
    }
}

error pipePeer(pipeConnection& c, pipeQuery query, DWORD expected) {
    HANDLE h = c.nativeHandle();
    if (!h) return pipeErrors::unavailable;
    ULONG pid = 0;
    // query is a function such as GetNamedPipeClientProcessId or GetNamedPipeServerProcessId; if
    // it fails, its last error is returned.
    if (!query(h, &pid)) return lastError();
    return pid == expected ? error{} : pipeErrors::identityMismatch;
}

error sameHelper(windowsHost& host, DWORD pid) {
    ownedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return lastError();
    // 32768 characters covers the longest Win32 path, and size comes back as the length without
    // the terminator.
    std::vector<wchar_t> image(32768);
    auto size = static_cast<DWORD>(image.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) return lastError();
    auto own = host.ownExecutable();
    if (!own.ok()) return own.err;
    // Image names are compared as text, ignoring case, not as file identities.
    return equalIgnoringCase(std::wstring_view(image.data(), size), own.value)
               ? error{}
               : pipeErrors::helperMismatch;
}

} // namespace vell

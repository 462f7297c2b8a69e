#pragma once

#include "handle_windows.h"
#include "host_windows.h"
#include "result.h"
#include "roles.h"

#include <windows.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace vell {

inline constexpr const wchar_t* pipePrefix = L"\\\\.\\pipe\\VellVPN-";
inline constexpr std::size_t pipeRandomBytes = 24;
inline constexpr DWORD pipeBufferSize = 16384;
// Local System, Administrators and the launcher's user, whose SID and ")" follow.
inline constexpr const wchar_t* pipeSddlPrefix = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;";
inline constexpr std::chrono::seconds pipeOpenWait{20};

namespace pipeErrors {
inline constexpr const char* unavailable = "pipe unavailable";
inline constexpr const char* identityMismatch = "pipe identity mismatch";
inline constexpr const char* helperMismatch = "helper identity mismatch";
inline constexpr const char* closed = "connection closed";
inline constexpr const char* acceptTimeout = "broker did not connect";
inline constexpr const char* openTimeout = "pipe open timed out";
} // namespace pipeErrors

// "\\.\pipe\VellVPN-" and 48 lowercase hexadecimal digits from the secure random source.
result<std::wstring> randomPipeName();
// Exactly the form randomPipeName gives: a local pipe of ours, never a remote one.
bool validPipeName(const std::wstring& name);
std::wstring pipeSddl(const std::wstring& userSid);

// One end of the launcher-broker pipe as a byte stream. close() may come from any thread and
// makes blocked reads and writes fail; the handle is closed once no call is using it.
class pipeConnection final : public connection, private byteReader, private byteWriter {
public:
    explicit pipeConnection(HANDLE pipe);
    pipeConnection(const pipeConnection&) = delete;
    pipeConnection& operator=(const pipeConnection&) = delete;
    ~pipeConnection() override;

    byteReader& reader() override { return *this; }
    byteWriter& writer() override { return *this; }
    void close() override;
    // The handle while open; null after close.
    HANDLE nativeHandle();

    result<std::size_t> read(char* buffer, std::size_t size) override;
    error write(std::string_view bytes) override;

private:
    HANDLE enter();
    void leave();
    result<DWORD> transfer(bool reading, void* buffer, DWORD size);

    std::mutex _mu;
    HANDLE _pipe;
    ownedHandle _closedEvent;
    bool _closed = false;
    int _busy = 0;
};

// The launcher's listening end: one instance, created new, byte mode, local clients only.
class pipeListener {
public:
    static result<std::unique_ptr<pipeListener>> create(const std::wstring& name,
                                                        const std::wstring& sddl);
    // Waits for one client; fails when none connects within the wait.
    result<std::unique_ptr<pipeConnection>> accept(std::chrono::milliseconds wait);

private:
    ownedHandle _pipe;
};

// The broker's end: read and write, anonymous impersonation only, retried while busy.
result<std::unique_ptr<pipeConnection>> openPipe(const std::wstring& name,
                                                 std::chrono::milliseconds wait = pipeOpenWait);

using pipeQuery = BOOL(WINAPI*)(HANDLE, PULONG);
// The process at the other end (client or server, by query) is the expected one.
error pipePeer(pipeConnection& c, pipeQuery query, DWORD expected);
// The process runs the same executable image as this one.
error sameHelper(windowsHost& host, DWORD pid);

} // namespace vell

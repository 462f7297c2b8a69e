/*
 * Reads the user SID from a process's token and compares it with the current process's, so a
 * caller can check that another process runs as the same user; sidText gives a SID as text.
 * Failures come back as an empty vector, an empty text or false.
 */
#include "user_sid_windows.h"

#include <sddl.h>

namespace vell {

namespace {

// Closes a handle on every way out.
struct Handle {
    // Stays null until a call fills it, and a null value is not closed.
    HANDLE value = nullptr;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (value) CloseHandle(value);
    }
};

} // namespace

std::vector<BYTE> processUserSid(HANDLE process) {
    Handle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token.value)) return {};
    DWORD size = 0;
    // With no buffer this call fails but reports the needed size; a size still zero means the
    // token could not be read.
    GetTokenInformation(token.value, TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.value, TokenUser, buffer.data(), size, &size)) return {};
    // The SID points inside buffer, so its bytes are copied out before buffer is freed.
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    if (!IsValidSid(sid)) return {};
    const auto* bytes = static_cast<const BYTE*>(sid);
    return {bytes, bytes + GetLengthSid(sid)};
}

std::vector<BYTE> currentUserSid() {
    return processUserSid(GetCurrentProcess());
}

QString sidText(const std::vector<BYTE>& sid) {
    if (sid.empty()) return {};
    wchar_t* text = nullptr;
    // ConvertSidToStringSidW allocates the text with LocalAlloc, hence the LocalFree once it is
    // copied.
    if (!ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &text)) return {};
    const QString result = QString::fromWCharArray(text);
    LocalFree(text);
    return result;
}

bool runsAsCurrentUser(DWORD processId) {
    Handle process;
    process.value = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process.value) return false;
    const std::vector<BYTE> theirs = processUserSid(process.value);
    const std::vector<BYTE> ours = currentUserSid();
    // An empty own SID never matches, so two failed reads do not count as the same user.
    return !ours.empty() && theirs == ours;
}

} // namespace vell

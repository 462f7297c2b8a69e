/*
 * Supplies the live Windows answers behind windowsHost, along with lexical path helpers. realHost
 * queries the process token, the module file name, the Program Files known folder and a
 * directory's DACL, and turns each Win32 failure into an error result. systemHost hands out one
 * function-local static instance. The path helpers split on both kinds of slash and never touch
 * the file system, so strictlyBelow decides containment from the text alone.
 */
#include "host_windows.h"

#include "handle_windows.h"
#include "security_windows.h"
#include "text_windows.h"

#include <aclapi.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace vell {
namespace {

class realHost final : public windowsHost {
public:
    result<bool> elevated() override {
        HANDLE raw = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
            return result<bool>::failure(lastError());
        ownedHandle token(raw);
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size))
            return result<bool>::failure(lastError());
        // Any nonzero TokenIsElevated counts as elevated.
        return {elevation.TokenIsElevated != 0, {}};
    }

    result<std::wstring> ownExecutable() override {
        // Long paths need more than MAX_PATH; grow until the name fits.
        std::vector<wchar_t> buffer(MAX_PATH);
        for (;;) {
            const DWORD size = static_cast<DWORD>(buffer.size());
            const DWORD got = GetModuleFileNameW(nullptr, buffer.data(), size);
            if (got == 0) return result<std::wstring>::failure(lastError());
            // A return equal to the buffer size means the name was truncated, so only a shorter
            // count is accepted. For example, with 260 slots a 300-character path returns 260, and
            // the buffer doubles to 520 before the next try.
            if (got < size) return {std::wstring(buffer.data(), got), {}};
            // 32768 wide characters is the longest Win32 path, so growth stops there instead of
            // doubling forever.
            if (buffer.size() >= 32768)
                return result<std::wstring>::failure("executable path too long");
            buffer.resize(buffer.size() * 2);
        }
    }

    result<std::wstring> programFiles() override {
        PWSTR path = nullptr;
        const HRESULT hr = SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &path);
        result<std::wstring> out;
        if (SUCCEEDED(hr))
            out.value = path;
        else
            out.err = windowsError(static_cast<DWORD>(hr));
        // The folder string is freed whether or not the call succeeded; CoTaskMemFree accepts
        // null.
        CoTaskMemFree(path);
        return out;
    }

    result<std::wstring> directoryDacl(const std::wstring& path) override {
        PACL dacl = nullptr;
        localMemory<PSECURITY_DESCRIPTOR> sd;
        const DWORD status =
            GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &dacl, nullptr, sd.out());
        if (status != ERROR_SUCCESS) return result<std::wstring>::failure(windowsError(status));
        // dacl points into the descriptor held by sd, so only sd is kept and freed, and daclText
        // formats that whole descriptor.
        return daclText(sd.get());
    }
};

bool separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Path elements without empty ones, so "C:\a\\b\" and "C:\a\b" compare equal.
std::vector<std::wstring> elements(const std::wstring& path) {
    std::vector<std::wstring> out;
    std::wstring current;
    for (wchar_t c : path) {
        if (separator(c)) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

} // namespace

windowsHost& systemHost() {
    static realHost instance;
    return instance;
}

std::wstring directoryOf(const std::wstring& path) {
    // Both kinds of slash count as separators. C:\a\b gives C:\a, and a path with no separator
    // gives an empty string.
    const auto last = path.find_last_of(L"\\/");
    return last == std::wstring::npos ? std::wstring{} : path.substr(0, last);
}

std::wstring joinPath(const std::wstring& directory, const std::wstring& name) {
    // No separator is added after an empty directory or one already ending in a slash. "C:\" with
    // "x" gives "C:\x", and "" with "x" gives "x".
    if (directory.empty() || separator(directory.back())) return directory + name;
    return directory + L"\\" + name;
}

bool strictlyBelow(const std::wstring& base, const std::wstring& dir) {
    const auto b = elements(base);
    const auto d = elements(dir);
    // An empty base has nothing below it, and dir needs at least one more element than base. For
    // base C:\a and dir C:\a\b, the element counts are 2 against 1, so the check goes on.
    if (b.empty() || d.size() <= b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!equalIgnoringCase(b[i], d[i])) return false;
    // "." and ".." would let a lexical prefix point elsewhere.
    for (std::size_t i = b.size(); i < d.size(); ++i)
        if (d[i] == L"." || d[i] == L"..") return false;
    // Every base element matched and no extra element was "." or "..", so dir is deeper than base.
    return true;
}

} // namespace vell

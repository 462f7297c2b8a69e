/*
 * Converts between UTF-8 and UTF-16 with the Win32 code page functions, formats Windows error
 * codes as error text, and compares wide strings ordinally without regard to case. Each conversion
 * takes two calls: one measures the output length, and the second fills a buffer of exactly that
 * size.
 */
#include "text_windows.h"

#include <climits>

namespace vell {

result<std::wstring> widen(std::string_view utf8) {
    // Empty input gives an empty, successful result; for empty input the Win32 call would return
    // zero, which is its failure value.
    if (utf8.empty()) return {};
    // The APIs take int lengths, so longer input is refused rather than cut short by the cast.
    if (utf8.size() > INT_MAX) return result<std::wstring>::failure("text too long");
    const int in = static_cast<int>(utf8.size());
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, nullptr, 0);
    // With MB_ERR_INVALID_CHARS, an invalid byte sequence makes the measuring call return zero, so
    // it fails here before any buffer is allocated.
    if (size <= 0) return result<std::wstring>::failure(lastError());
    result<std::wstring> out;
    out.value.resize(static_cast<std::size_t>(size));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, out.value.data(), size);
    return out;
}

result<std::string> narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    if (utf16.size() > INT_MAX) return result<std::string>::failure("text too long");
    const int in = static_cast<int>(utf16.size());
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), in, nullptr,
                                         0, nullptr, nullptr);
    if (size <= 0) return result<std::string>::failure(lastError());
    result<std::string> out;
    out.value.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), in, out.value.data(), size,
                        nullptr, nullptr);
    return out;
}

error windowsError(DWORD code) {
    return "windows error " + std::to_string(code);
}

error lastError() {
    return windowsError(GetLastError());
}

bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // Lengths beyond the int range cannot be passed, so such strings count as unequal.
    if (a.size() > INT_MAX || b.size() > INT_MAX) return false;
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace vell

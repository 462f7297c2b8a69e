#pragma once

#include <windows.h>

namespace vell::test {

// Wine's ntdll exports its version; Windows' does not.
inline bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace vell::test

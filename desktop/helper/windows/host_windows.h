#pragma once

#include "result.h"

#include <string>

namespace vell {

// The facts about this process and machine that the engine and the roles read. Kept behind
// an interface because Wine cannot show some of them faithfully: its tokens are always
// elevated and its directory DACLs are derived from Unix modes.
class windowsHost {
public:
    virtual ~windowsHost() = default;
    virtual result<bool> elevated() = 0;
    // Full Win32 path of the helper's own executable.
    virtual result<std::wstring> ownExecutable() = 0;
    virtual result<std::wstring> programFiles() = 0;
    // The directory's DACL as SDDL text.
    virtual result<std::wstring> directoryDacl(const std::wstring& path) = 0;
};

// The real system; lives for the whole process.
windowsHost& systemHost();

// Directory part of a path (without the trailing separator) and joining with one separator.
std::wstring directoryOf(const std::wstring& path);
std::wstring joinPath(const std::wstring& directory, const std::wstring& name);

// True when dir lies strictly below base, compared lexically and ignoring letter case.
bool strictlyBelow(const std::wstring& base, const std::wstring& dir);

} // namespace vell

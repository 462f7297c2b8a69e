#pragma once

#include <QString>

#include <windows.h>

#include <vector>

namespace vell {

// The SID of a process's user, read from its token; empty when the process or its token
// cannot be opened.
std::vector<BYTE> processUserSid(HANDLE process);
std::vector<BYTE> currentUserSid();
// The SID in its "S-1-5-21-…" form; empty for an empty SID.
QString sidText(const std::vector<BYTE>& sid);
// Whether the process with this id runs as the current user.
bool runsAsCurrentUser(DWORD processId);

} // namespace vell

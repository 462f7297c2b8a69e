#pragma once

#include "engine.h"
#include "fd_linux.h"
#include "result.h"

#include <memory>
#include <string>

#include <sys/types.h>

namespace vell {

// Every directory from `dir` up to the root is owned by root and writable by nobody else.
error checkInstallLocation(const std::string& dir);

// Creates or opens the runtime directory: a real directory (no symbolic link), owned by root,
// mode exactly 0700. `owner` is the required owner (root outside tests).
result<uniqueFd> openRuntimeDirectory(const char* path, uid_t owner = 0);

// Takes the one-broker-per-machine lock in the runtime directory without waiting.
result<uniqueFd> takeLock(int runtimeDir);

// The resolved path of the running executable.
result<std::string> ownExecutable();

// Checks that this process may run the tunnel, takes the lock and opens the runtime directory.
result<std::unique_ptr<engine>> newLinuxEngine();

} // namespace vell

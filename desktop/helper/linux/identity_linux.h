#pragma once

#include "fd_linux.h"
#include "result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace vell {

inline constexpr std::size_t socketSuffixBytes = 24;
using socketSuffix = std::array<std::uint8_t, socketSuffixBytes>;

namespace identityErrors {
inline constexpr const char* peerMismatch = "peer identity mismatch";
inline constexpr const char* helperMismatch = "helper identity mismatch";
inline constexpr const char* unsafeSocket = "unsafe socket path";
} // namespace identityErrors

// "VellVPN-" and 48 lowercase hexadecimal digits, high digit of each byte first.
std::string socketName(const socketSuffix& suffix);

// An absolute path whose last part is a socket name, short enough for a Unix socket address.
bool validSocketPath(std::string_view path);

// The directory holding the socket is a real directory (no symbolic link) of `owner`, mode
// exactly 0700, and the name in it is a socket of `owner` (no symbolic link). Gives that socket
// opened as a path, so that connecting reaches the inode checked here even when the user renames
// or replaces the directory or the name afterwards.
result<uniqueFd> openSocketPlace(const std::string& socketPath, uid_t owner);

// Connects `fd` to the socket `place` holds, through /proc/self/fd.
int connectToPlace(int fd, const uniqueFd& place);

// The process at the other end of a connected Unix socket is `pid`, running as `uid`.
error checkPeer(int fd, pid_t pid, uid_t uid);

// The process `pid` runs the very executable file that this process runs.
error sameHelper(pid_t pid);

// A process id in decimal, as the launcher writes it; nothing else is accepted.
result<pid_t> parsePid(std::string_view text);

} // namespace vell

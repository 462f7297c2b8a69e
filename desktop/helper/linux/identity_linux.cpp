/*
 * Supplies the identity checks around the Unix socket between launcher and broker. Socket names
 * get a hexadecimal suffix, and paths are accepted only in that shape. openSocketPlace checks the
 * directory and socket through descriptors, and connectToPlace then connects through
 * /proc/self/fd, so renaming the path afterwards cannot redirect the connection. The connected
 * peer's pid, uid and executable file are compared with what is expected, and pids from text are
 * parsed strictly.
 */
#include "identity_linux.h"

#include "names_linux.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace vell {

std::string socketName(const socketSuffix& suffix) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = linuxNames::socketPrefix;
    for (auto b : suffix) {
        // Example: byte 0x3c gives '3' then 'c', so the 24 suffix bytes become 48 digits.
        name += digits[b >> 4];
        name += digits[b & 0x0f];
    }
    return name;
}

bool validSocketPath(std::string_view path) {
    // sun_path must also hold the terminating NUL, so a path exactly its size is refused.
    if (path.empty() || path.front() != '/' || path.size() >= sizeof(sockaddr_un{}.sun_path))
        return false;
    const auto slash = path.rfind('/');
    const std::string_view name = path.substr(slash + 1);
    const std::string_view prefix = linuxNames::socketPrefix;
    if (slash == 0 || !name.starts_with(prefix) ||
        name.size() != prefix.size() + 2 * socketSuffixBytes)
        return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

result<uniqueFd> openSocketPlace(const std::string& socketPath, uid_t owner) {
    const auto unsafe = [] { return result<uniqueFd>::failure(identityErrors::unsafeSocket); };
    const std::filesystem::path p(socketPath);
    // Each check reads the descriptor it is about, never the name again.
    const uniqueFd dirFd(
        ::open(p.parent_path().c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
    struct stat dir {};
    // Masking with 07777 keeps the setuid, setgid and sticky bits too, so any mode other than
    // exactly rwx for the owner fails.
    if (!dirFd || ::fstat(dirFd.get(), &dir) != 0 || !S_ISDIR(dir.st_mode) || dir.st_uid != owner ||
        (dir.st_mode & 07777) != 0700)
        return unsafe();
    // O_PATH opens the socket without connecting, giving a handle to the very inode checked next.
    uniqueFd sockFd(::openat(dirFd.get(), p.filename().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat sock {};
    if (!sockFd || ::fstat(sockFd.get(), &sock) != 0 || !S_ISSOCK(sock.st_mode) ||
        sock.st_uid != owner)
        return unsafe();
    return {std::move(sockFd), {}};
}

int connectToPlace(int fd, const uniqueFd& place) {
    // This path names the inode held by place; its length stays far below sun_path's size.
    const std::string path = "/proc/self/fd/" + std::to_string(place.get());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
}

error checkPeer(int fd, pid_t pid, uid_t uid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // len is compared as well, so a short answer is never read as credentials.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::string("peer credentials: ") + std::strerror(errno);
    if (cred.pid != pid || cred.uid != uid) return identityErrors::peerMismatch;
    return {};
}

error sameHelper(pid_t pid) {
    struct stat other {};
    struct stat self {};
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    // Device and inode identify the same file even under different paths; a process that is gone
    // or whose exe cannot be read gives the mismatch.
    if (::stat(exe.c_str(), &other) != 0 || ::stat("/proc/self/exe", &self) != 0)
        return identityErrors::helperMismatch;
    if (other.st_dev != self.st_dev || other.st_ino != self.st_ino)
        return identityErrors::helperMismatch;
    return {};
}

result<pid_t> parsePid(std::string_view text) {
    auto fail = result<pid_t>::failure("invalid process id");
    // Example: "123" gives 123, while "", "+7", " 7", "12x", "0" and anything above the largest
    // pid_t all fail.
    if (text.empty() || text.front() < '0' || text.front() > '9') return fail;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return fail;
    if (value == 0 || value > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return fail;
    result<pid_t> out;
    out.value = static_cast<pid_t>(value);
    return out;
}

} // namespace vell

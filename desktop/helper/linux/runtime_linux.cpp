/*
 * Prepares the Linux engine. newLinuxEngine refuses unless the effective user is root. It then
 * resolves its own executable through /proc/self/exe and requires every directory from the
 * executable's folder up to / to be root-owned and not group- or world-writable. After that it
 * creates or opens the runtime directory and takes an exclusive, non-waiting flock on a lock file
 * inside it. Each step returns the first error it meets, the lock is opened relative to the
 * directory descriptor, and both descriptors are moved into the new linuxEngine.
 */
#include "runtime_linux.h"

#include "engine_linux.h"
#include "errno_text.h"
#include "host_linux.h"
#include "names_linux.h"

#include <array>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {
namespace {

// With lstat, a symbolic link anywhere on the path fails S_ISDIR and is refused, as is a directory
// that group or others may write.
bool rootOnly(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

error checkInstallLocation(const std::string& dir) {
    std::filesystem::path p(dir);
    // A relative path never climbs to a root path, so the loop below could not end on it.
    if (!p.is_absolute()) return engineErrors::notInstalled;
    for (;;) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !rootOnly(st)) return engineErrors::notInstalled;
        // parent_path of "/" is "/" again, so this test is what stops the loop; "/opt/vell/bin"
        // checks /opt/vell/bin, /opt/vell, /opt and /.
        if (p == p.root_path()) return {};
        p = p.parent_path();
    }
}

result<uniqueFd> openRuntimeDirectory(const char* path, uid_t owner) {
    using out = result<uniqueFd>;
    // EEXIST is accepted so an existing directory is reused; the checks below decide whether it is
    // acceptable.
    if (::mkdir(path, 0700) != 0 && errno != EEXIST)
        return out::failure(errnoText("runtime directory"));
    // O_NOFOLLOW refuses a symbolic link in place of the directory; the checks then run on the
    // very directory that later file operations use.
    uniqueFd fd(::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return out::failure(engineErrors::unsafePath);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode))
        return out::failure(engineErrors::unsafePath);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so 01700 is refused as well as
    // 0750.
    if (st.st_uid != owner || (st.st_mode & 07777) != 0700)
        return out::failure(engineErrors::unsafeAcl);
    out o;
    o.value = std::move(fd);
    return o;
}

result<uniqueFd> takeLock(int runtimeDir) {
    using out = result<uniqueFd>;
    uniqueFd fd(::openat(runtimeDir, linuxNames::lockFile,
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return out::failure(errnoText("lock file"));
    // LOCK_NB makes a second broker fail at once with EWOULDBLOCK, reported as sessionBusy,
    // instead of blocking.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return out::failure(engineErrors::sessionBusy);
        return out::failure(errnoText("lock"));
    }
    out o;
    o.value = std::move(fd);
    return o;
}

result<std::string> ownExecutable() {
    std::array<char, 4096> buf{};
    const ssize_t len = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (len <= 0) return result<std::string>::failure(errnoText("own executable"));
    result<std::string> out;
    out.value.assign(buf.data(), static_cast<std::size_t>(len));
    return out;
}

result<std::unique_ptr<engine>> newLinuxEngine() {
    using out = result<std::unique_ptr<engine>>;
    if (::geteuid() != 0) return out::failure(engineErrors::authorization);
    const auto exe = ownExecutable();
    if (!exe.ok()) return out::failure(exe.err);
    const error installed = checkInstallLocation(std::filesystem::path(exe.value).parent_path());
    if (!installed.empty()) return out::failure(installed);
    auto dir = openRuntimeDirectory(linuxNames::runtimeDirectory);
    if (!dir.ok()) return out::failure(dir.err);
    auto lock = takeLock(dir.value.get());
    if (!lock.ok()) return out::failure(lock.err);
    out o;
    o.value =
        std::make_unique<linuxEngine>(systemHost(), std::move(dir.value), std::move(lock.value));
    return o;
}

} // namespace vell

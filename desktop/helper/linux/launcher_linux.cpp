/*
 * Runs the launcher's side of the connection to the broker. It makes a private directory holding a
 * socket with a random name and listens on it. It then spawns the broker with that path and its
 * own pid, and accepts exactly one connection, which must come from that broker's pid and the
 * expected uid. The listener and socket go away as soon as waiting ends, and an accepted
 * connection then relays the launcher's input and output until the relay ends. socketPlace removes
 * the directory and socket on every way out.
 */
#include "launcher_linux.h"

#include "errno_text.h"
#include "fd_linux.h"
#include "identity_linux.h"
#include "names_linux.h"
#include "process_linux.h"
#include "relay_linux.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vell {
namespace {

// Removes the socket and its directory when the launcher leaves, whichever way.
class socketPlace {
public:
    socketPlace() = default;
    socketPlace(const socketPlace&) = delete;
    socketPlace& operator=(const socketPlace&) = delete;
    ~socketPlace() { remove(); }

    // mkdtemp fills in the template's random part in place and creates the directory with mode
    // 0700.
    error create(const socketSuffix& suffix) {
        std::string pattern = socketBase() + "/" + linuxNames::socketDirTemplate;
        if (::mkdtemp(pattern.data()) == nullptr) return errnoText("socket directory");
        _dir = pattern;
        _path = _dir + "/" + socketName(suffix);
        // A failure here leaves _dir set, so the destructor still removes the empty directory.
        if (!validSocketPath(_path)) return "socket path too long";
        return {};
    }
    // Clearing the fields makes a later call, such as the destructor's after runLauncher's own, do
    // nothing.
    void remove() {
        if (!_path.empty()) ::unlink(_path.c_str());
        if (!_dir.empty()) ::rmdir(_dir.c_str());
        _path.clear();
        _dir.clear();
    }
    const std::string& path() const { return _path; }

private:
    std::string _dir;
    std::string _path;
};

result<uniqueFd> listenOn(const std::string& path) {
    using out = result<uniqueFd>;
    uniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return out::failure(errnoText("socket"));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // create already passed this path through validSocketPath, so it fits sun_path with its NUL.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        return out::failure(errnoText("bind"));
    // A backlog of one suffices, since only the first connection is ever accepted.
    if (::listen(fd.get(), 1) != 0) return out::failure(errnoText("listen"));
    out o;
    o.value = std::move(fd);
    return o;
}

// Waits for the broker's connection, its exit (a declined prompt) or a termination request.
result<uniqueFd> acceptBroker(int listener, const childProcess& broker,
                              const launcherSetup& setup) {
    using out = result<uniqueFd>;
    const auto deadline = std::chrono::steady_clock::now() + setup.connectLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[3] = {
            {listener, POLLIN, 0}, {broker.pidfd(), POLLIN, 0}, {setup.stopFd, POLLIN, 0}};
        // The timeout is recomputed from the deadline every round, so EINTR restarts do not
        // stretch the limit; once it has passed, poll returns at once and an idle round reports a
        // timeout.
        const int n = ::poll(fds, 3, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return out::failure(errnoText("poll"));
        if (n == 0) return out::failure(launcherErrors::brokerTimeout);
        // The stop request is checked first and the listener before the broker's pidfd, so a
        // connection and a broker exit in the same round count as a connection.
        if (fds[2].revents != 0) return out::failure(launcherErrors::interrupted);
        if (fds[0].revents != 0) {
            uniqueFd c(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
            if (!c) return out::failure(errnoText("accept"));
            // Only the one connection is accepted: anyone else ends the launcher unrelayed.
            const error who = checkPeer(c.get(), broker.pid(), setup.brokerUid);
            if (!who.empty()) return out::failure(who);
            out o;
            o.value = std::move(c);
            return o;
        }
        if (fds[1].revents != 0) return out::failure(launcherErrors::brokerEnded);
    }
}

} // namespace

std::string socketBase() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // The runtime directory is used only when absolute, a real directory (lstat refuses a symbolic
    // link), owned by the effective user and of mode exactly 0700.
    if (xdg != nullptr && xdg[0] == '/') {
        struct stat st {};
        if (::lstat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 07777) == 0700)
            return xdg;
    }
    return linuxNames::fallbackTempDir;
}

error runLauncher(const launcherSetup& setup) {
    socketSuffix suffix{};
    // With flags 0, getrandom waits until the kernel's random pool is ready; a short count is
    // treated as failure.
    if (::getrandom(suffix.data(), suffix.size(), 0) != static_cast<ssize_t>(suffix.size()))
        return errnoText("random");
    socketPlace place;
    if (error made = place.create(suffix); !made.empty()) return made;
    auto listener = listenOn(place.path());
    if (!listener.ok()) return listener.err;

    const auto command = setup.brokerCommand(place.path(), ::getpid());
    auto broker = spawnProcess(command.front(), {command.begin() + 1, command.end()}, {});
    if (!broker.ok()) return broker.err;

    auto link = acceptBroker(listener.value.get(), broker.value, setup);
    // Nobody else can reach the socket from here on.
    listener.value.reset();
    place.remove();
    if (!link.ok()) {
        // A pending prompt is withdrawn; a started broker finds the socket gone and ends.
        broker.value.signal(SIGTERM);
        broker.value.waitExit(setup.exitLimit);
        return link.err;
    }

    const relayEnd end = relay(setup.in, setup.out, link.value.get(), setup.stopFd);
    broker.value.waitExit(setup.exitLimit);
    // Success only when the relay saw the input finish; otherwise the relay's output failure is
    // returned.
    if (end.inputFinished) return {};
    return end.outputFailure;
}

} // namespace vell

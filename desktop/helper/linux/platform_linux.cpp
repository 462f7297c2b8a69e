/*
 * Gives helperMain its Linux transport. In the launcher role the process runs the launcher relay
 * to its end and returns no connection. In the broker role it opens the broker socket and lends
 * helperMain a view of it. A watcher thread, started by watchTermination, closes the shared
 * connection when a termination signal arrives. The destructor wakes that thread through a pipe
 * and joins it.
 */
#include "platform_linux.h"

#include "launcher_linux.h"
#include "names_linux.h"
#include "runtime_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vell {
namespace {

uniqueFd terminationFd() {
    const sigset_t set = terminationSignals();
    return uniqueFd(::signalfd(-1, &set, SFD_CLOEXEC));
}

// helperMain's view of the shared broker connection.
class borrowed final : public connection {
public:
    explicit borrowed(socketConnection& c) : _c(c) {}
    byteReader& reader() override { return _c.reader(); }
    byteWriter& writer() override { return _c.writer(); }
    void close() override { _c.close(); }

private:
    socketConnection& _c;
};

error launch() {
    const uniqueFd signals = terminationFd();
    const auto exe = ownExecutable();
    if (!exe.ok()) return exe.err;
    launcherSetup setup;
    setup.stopFd = signals.get();
    const bool root = ::geteuid() == 0;
    // Without root the broker is started through pkexec. The arguments are always the executable,
    // the broker flag, the socket path and the launcher's pid, in that order.
    setup.brokerCommand = [root, path = exe.value](const std::string& socket, pid_t self) {
        std::vector<std::string> command;
        // pkexec replaces itself with the broker, so the started process is the broker.
        if (!root) command.push_back(linuxNames::pkexecTool);
        command.insert(command.end(), {path, brokerFlag, socket, std::to_string(self)});
        return command;
    };
    return runLauncher(setup);
}

} // namespace

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, sig);
    return set;
}

linuxPlatform::~linuxPlatform() {
    if (!_watcher.joinable()) return;
    const char byte = 0;
    // One byte on the wake pipe ends the watcher's poll through its second descriptor, so the
    // connection is not closed.
    [[maybe_unused]] const auto put = ::write(_wakeWrite.get(), &byte, 1);
    _watcher.join();
}

result<std::unique_ptr<engine>> linuxPlatform::newEngine() {
    return newLinuxEngine();
}

result<std::unique_ptr<connection>> linuxPlatform::transport(const std::vector<std::string>& args) {
    using out = result<std::unique_ptr<connection>>;
    switch (roleOf(args)) {
    case role::launcher: {
        const error relayed = launch();
        if (!relayed.empty()) return out::failure(relayed);
        return out{};
    }
    case role::broker: {
        auto c = openBroker(args, invokingUser());
        if (!c.ok()) return out::failure(c.err);
        // The watcher may outlive helperMain's hold on the connection.
        _broker = std::shared_ptr<socketConnection>(std::move(c.value));
        out o;
        // helperMain gets only this borrowed view. Closing it closes the shared socket, which the
        // watcher's own shared pointer keeps alive.
        o.value = std::make_unique<borrowed>(*_broker);
        return o;
    }
    case role::cleanup:
    case role::invalid:
        break;
    }
    return out::failure(invalidInvocation);
}

void linuxPlatform::watchTermination(connection&) {
    // Only a broker gets a watcher, and only once: a later call returns while the first watcher
    // still exists.
    if (!_broker || _watcher.joinable()) return;
    uniqueFd signals = terminationFd();
    int fds[2];
    // If the signalfd or the wake pipe cannot be made, no watcher starts.
    if (!signals || ::pipe2(fds, O_CLOEXEC) != 0) return;
    _wakeRead.reset(fds[0]);
    _wakeWrite.reset(fds[1]);
    _watcher = std::thread([this, s = std::move(signals), c = _broker] {
        pollfd p[2] = {{s.get(), POLLIN, 0}, {_wakeRead.get(), POLLIN, 0}};
        // An error such as EINTR makes poll run again. The watcher leaves the loop only once one
        // of its descriptors is ready.
        while (::poll(p, 2, -1) < 0) {
        }
        // Only a termination signal closes the connection. A wake from the destructor just ends
        // the thread.
        if (p[0].revents != 0) c->close();
    });
}

void linuxPlatform::writeOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        // A failed or zero-length write drops the rest without reporting it.
        if (put <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

} // namespace vell

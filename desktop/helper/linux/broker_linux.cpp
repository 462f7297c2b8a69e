/*
 * Gives the Linux broker its connection: a Unix socket whose reads and writes retry on EINTR. Also
 * finds the invoking user's id. openBroker checks the command line and privileges, connects to the
 * launcher's socket while retrying when it is busy, and then checks the peer.
 */
#include "broker_linux.h"

#include "errno_text.h"
#include "identity_linux.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace vell {
namespace {

using namespace std::chrono_literals;
constexpr auto busyRetryInterval = 50ms;

} // namespace

socketConnection::~socketConnection() {
    ::close(_fd);
}

// Only shuts the socket down, which wakes a blocked recv. The descriptor stays open until
// destruction, so that recv never uses a number reused in the meantime.
void socketConnection::close() {
    _closed = true;
    ::shutdown(_fd, SHUT_RDWR);
}

result<std::size_t> socketConnection::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::recv(_fd, buffer, size, 0);
        if (got < 0 && errno == EINTR) continue;
        // After close, even data or end of input counts as closed.
        if (_closed) return result<std::size_t>::failure("connection closed");
        if (got < 0) return result<std::size_t>::failure(errnoText("read"));
        return {static_cast<std::size_t>(got), {}};
    }
}

error socketConnection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE that would
        // end the process.
        const ssize_t put = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errnoText("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

uid_t invokingUser() {
    // Set by the authorization tool to the real user of its caller; nobody else can start a
    // root broker with it.
    if (const char* text = std::getenv("PKEXEC_UID"); text != nullptr && ::getuid() == 0) {
        uid_t uid = 0;
        const std::string_view v(text);
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), uid);
        // Any text that is not wholly a number, such as "1000x", falls back to the real user.
        if (ec == std::errc{} && end == v.data() + v.size() && !v.empty()) return uid;
    }
    return ::getuid();
}

result<std::unique_ptr<socketConnection>> openBroker(const std::vector<std::string>& args,
                                                     uid_t invokingUid) {
    using out = result<std::unique_ptr<socketConnection>>;
    if (args.size() != 3 || args[0] != brokerFlag) return out::failure(invalidInvocation);
    const auto launcher = parsePid(args[2]);
    // Every failed check here gives the same invalidBroker.
    if (!launcher.ok() || !sameHelper(launcher.value).empty() || ::geteuid() != 0)
        return out::failure(invalidBroker);

    const std::string& path = args[1];
    if (!validSocketPath(path)) return out::failure(identityErrors::unsafeSocket);
    const auto place = openSocketPlace(path, invokingUid);
    if (!place.ok()) return out::failure(place.err);

    // SOCK_CLOEXEC keeps the socket from being inherited by programs this process executes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return out::failure(errnoText("socket"));
    // Owned from here on, so every early return closes the descriptor.
    auto c = std::make_unique<socketConnection>(fd);
    const auto deadline = std::chrono::steady_clock::now() + brokerOpenLimit;
    while (connectToPlace(fd, place.value) != 0) {
        // A full backlog is the busy pipe of this transport; anything else is final.
        if ((errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return out::failure(errnoText("connect"));
        std::this_thread::sleep_for(busyRetryInterval);
    }
    // Whatever the path led to, only the launcher that asked is spoken to.
    if (const error who = checkPeer(fd, launcher.value, invokingUid); !who.empty())
        return out::failure(who);
    out o;
    o.value = std::move(c);
    return o;
}

} // namespace vell

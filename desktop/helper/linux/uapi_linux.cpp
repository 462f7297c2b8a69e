#include "uapi_linux.h"

#include "crypto.h"
#include "engine.h"
#include "errno_text.h"
#include "fd_linux.h"
#include "handshake.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace vell {
namespace {

using clock = std::chrono::steady_clock;

// Waits for the socket to be ready for `events` until the deadline.
error await(int fd, short events, clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left.count() < 0 ? 0 : static_cast<int>(left.count()));
        if (n > 0) return {};
        if (n == 0) return "wireguard answer timeout";
        if (errno != EINTR) return errnoText("poll");
    }
}

// The answer to "get=1", up to the empty line that ends it; holds the private key.
error readAnswer(int fd, std::string& answer, clock::time_point deadline) {
    constexpr std::string_view request = "get=1\n\n";
    for (std::size_t sent = 0; sent < request.size();) {
        if (error e = await(fd, POLLOUT, deadline); !e.empty()) return e;
        const ssize_t put = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && errno != EINTR && errno != EAGAIN) return errnoText("wireguard send");
        if (put > 0) sent += static_cast<std::size_t>(put);
    }
    // Sized once, so that no copy of the key is left behind by a growing buffer.
    answer.resize(uapiAnswerMax + 1);
    std::size_t len = 0;
    while (!std::string_view(answer.data(), len).ends_with("\n\n")) {
        if (len == answer.size()) return engineErrors::badUapiAnswer;
        if (error e = await(fd, POLLIN, deadline); !e.empty()) return e;
        const ssize_t got = ::recv(fd, answer.data() + len, answer.size() - len, 0);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errnoText("wireguard receive");
        }
        len += static_cast<std::size_t>(got);
    }
    answer.resize(len);
    return {};
}

} // namespace

result<std::int64_t> userspaceHandshake(const std::string& socketPath) {
    using out = result<std::int64_t>;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof addr.sun_path) return out::failure("socket path too long");
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    uniqueFd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s) return out::failure(errnoText("socket"));
    const auto deadline = clock::now() + uapiTimeLimit;
    // A local stream socket connects at once or not at all.
    if (::connect(s.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        return out::failure(errnoText("wireguard connect"));
    std::string answer;
    const error read = readAnswer(s.get(), answer, deadline);
    out parsed = read.empty() ? parseUapiHandshake(answer) : out::failure(read);
    wipe(answer);
    return parsed;
}

} // namespace vell

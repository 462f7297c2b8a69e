/*
 * Relays bytes between the launcher's standard streams and the broker socket in both directions at
 * once. relay runs copyInput on a second thread and copies the socket to output itself. Whichever
 * side stops shuts the socket down, and a wake pipe tells the input thread to stop when the
 * socket's input ends first. The input thread reports through a shared atomic flag whether the
 * app's side finished.
 */
#include "relay_linux.h"

#include "fd_linux.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vell {
namespace {

constexpr std::size_t chunkSize = 16384;

// Loops over partial writes and retries after EINTR. On the socket, MSG_NOSIGNAL keeps a closed
// peer from raising SIGPIPE.
bool writeAll(int fd, const char* data, std::size_t size, bool socket) {
    while (size > 0) {
        const ssize_t put = socket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Standard input to the socket. Ends at the end of input, a stop request, a failed copy or a
// wake-up from the other direction.
void copyInput(int in, int sock, int stopFd, int wake, std::atomic<bool>& finished) {
    std::array<char, chunkSize> buf{};
    for (;;) {
        pollfd fds[3] = {{in, POLLIN, 0}, {wake, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents != 0) break;
        // The signal record is read to drain the signalfd. A termination request counts as the
        // app's side finishing.
        if (fds[2].revents != 0) {
            signalfd_siginfo info{};
            [[maybe_unused]] const auto got = ::read(stopFd, &info, sizeof info);
            finished = true;
            break;
        }
        if (fds[0].revents == 0) continue;
        const ssize_t got = ::read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of input counts as finished; a read error does not.
            finished = got == 0;
            break;
        }
        // A failed send stops the input side without marking it finished.
        if (!writeAll(sock, buf.data(), static_cast<std::size_t>(got), true)) break;
    }
    ::shutdown(sock, SHUT_RDWR);
}

} // namespace

relayEnd relay(int in, int out, int sock, int stopFd) {
    relayEnd end;
    int wakeFds[2];
    // Without a wake pipe no thread starts. The socket is still shut down, so the broker sees its
    // input end.
    if (::pipe2(wakeFds, O_CLOEXEC) != 0) {
        end.outputFailure = std::string("pipe: ") + std::strerror(errno);
        ::shutdown(sock, SHUT_RDWR);
        return end;
    }
    uniqueFd wakeRead(wakeFds[0]);
    uniqueFd wakeWrite(wakeFds[1]);
    std::atomic<bool> finished{false};
    std::thread input(copyInput, in, sock, stopFd, wakeRead.get(), std::ref(finished));

    std::array<char, chunkSize> buf{};
    for (;;) {
        const ssize_t got = ::recv(sock, buf.data(), buf.size(), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            end.outputFailure = std::string("relay read: ") + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        if (!writeAll(out, buf.data(), static_cast<std::size_t>(got), false)) {
            end.outputFailure = std::string("relay write: ") + std::strerror(errno);
            break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    // The byte wakes the input thread if it is still polling. The join must come before the flag
    // is read, so its last value is seen.
    const char byte = 0;
    [[maybe_unused]] const auto put = ::write(wakeWrite.get(), &byte, 1);
    input.join();
    end.inputFinished = finished;
    return end;
}

} // namespace vell

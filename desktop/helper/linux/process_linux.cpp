/*
 * Starts and reaps child programs through pidfds. spawnProcess launches a program with posix_spawn
 * under a fixed environment and signal setup, and wraps it with a pidfd in a childProcess.
 * waitExit polls that pidfd, then reaps the child with waitpid and records its status. runTool
 * builds on both: it wires pipes to the child's streams, then feeds input and drains output and
 * error in one poll loop bound by a single deadline. It turns the exit status, timeouts and
 * oversized output into errors.
 */
#include "process_linux.h"

#include "errno_text.h"
#include "fd_linux.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace vell {
namespace {

// Tools see this and nothing of the caller's environment.
constexpr std::array<const char*, 3> toolEnvironment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                                        "LC_ALL=C", nullptr};

using clock = std::chrono::steady_clock;

// Through the system calls: this C library's header lacks C++ linkage for them.
int openPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}
void sendSignal(int pidfd, int sig) {
    ::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0);
}

// Gives poll the milliseconds left before the deadline, clamped at zero so a passed deadline polls
// without waiting. For example, a deadline 1500 ms away gives 1500, and one 20 ms past gives 0.
int remainingMs(clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

struct pipePair {
    uniqueFd read;
    uniqueFd write;
};

// Both ends are close-on-exec, so a child receives only the ends that spawnProcess dup2s onto its
// standard streams.
result<pipePair> makePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return result<pipePair>::failure(errnoText("pipe"));
    result<pipePair> out;
    out.value.read.reset(fds[0]);
    out.value.write.reset(fds[1]);
    return out;
}

} // namespace

// The moved-from object is left with pid and pidfd -1, so its destructor neither waits nor closes
// anything.
childProcess::childProcess(childProcess&& other) noexcept
    : _pid(std::exchange(other._pid, -1)), _pidfd(std::exchange(other._pidfd, -1)),
      _exited(other._exited), _status(other._status) {}

childProcess& childProcess::operator=(childProcess&& other) noexcept {
    if (this != &other) {
        // First lets go of this object's own child: it is reaped if it has already ended, and its
        // pidfd is closed.
        release();
        _pid = std::exchange(other._pid, -1);
        _pidfd = std::exchange(other._pidfd, -1);
        _exited = other._exited;
        _status = other._status;
    }
    return *this;
}

childProcess::~childProcess() {
    release();
}

void childProcess::release() {
    // Reap a child that has already ended; one still running is left to run.
    if (running()) waitExit(std::chrono::milliseconds{0});
    if (_pidfd >= 0) ::close(_pidfd);
    _pidfd = -1;
    _pid = -1;
}

bool childProcess::waitExit(std::chrono::milliseconds limit) {
    // With no child this gives false. A child that has already been reaped gives true without a
    // second waitpid.
    if (_pid <= 0) return false;
    if (_exited) return true;
    pollfd p{_pidfd, POLLIN, 0};
    const auto deadline = clock::now() + limit;
    for (;;) {
        // The pidfd turns readable when the child exits. After EINTR, poll is retried with only
        // the time left. A timeout or any other error returns false without reaping.
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0) break;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
    int st = 0;
    pid_t got;
    // This is reached only once the pidfd reports the exit, so the blocking waitpid returns at
    // once. EINTR retries it.
    do
        got = ::waitpid(_pid, &st, 0);
    while (got < 0 && errno == EINTR);
    if (got != _pid) return false;
    _exited = true;
    _status = st;
    return true;
}

void childProcess::signal(int sig) const {
    if (running()) sendSignal(_pidfd, sig);
}

result<childProcess> spawnProcess(const std::string& path, const std::vector<std::string>& args,
                                  stdioFds io) {
    using out = result<childProcess>;
    std::vector<char*> argv;
    // argv[0] is the path itself, followed by args and a closing null. The pointers borrow from
    // path and args, which outlive the spawn call.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int streams[3] = {io.in, io.out, io.err};
    // Descriptors 0, 1 and 2 each get the caller's descriptor, or else /dev/null: read-only for
    // input and write-only for the two outputs.
    for (int target = 0; target < 3; ++target) {
        if (streams[target] >= 0)
            posix_spawn_file_actions_adddup2(&actions, streams[target], target);
        else
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                             target == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // Also what libraries opened without close-on-exec: a daemon holding the nftables session's
    // socket would keep the broker's table after the broker.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no signal blocked, undoing the helper's blocked termination signals.
    // It gets default handling for SIGPIPE, which the helper ignores, and for the termination
    // signals. POSIX_SPAWN_SETSID places it in its own session.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, static_cast<short>(POSIX_SPAWN_SETSIGMASK |
                                                       POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID));

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(),
                                 const_cast<char* const*>(toolEnvironment.data()));
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of setting errno, so strerror is given rc.
    if (rc != 0) return out::failure(std::string("spawn: ") + std::strerror(rc));

    const int pidfd = openPidfd(pid);
    // Without a pidfd the child could not be waited on or signalled through one. It is killed and
    // reaped before the failure returns.
    if (pidfd < 0) {
        const error why = errnoText("pidfd");
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return out::failure(why);
    }
    out o;
    o.value = childProcess(pid, pidfd);
    return o;
}

result<std::string> runTool(const std::string& path, const std::vector<std::string>& args,
                            std::string_view input, std::chrono::milliseconds limit) {
    using out = result<std::string>;
    // One deadline covers the whole run: every read and write and the final wait for the exit.
    const auto deadline = clock::now() + limit;
    auto output = makePipe();
    if (!output.ok()) return out::failure(output.err);
    auto errors = makePipe();
    if (!errors.ok()) return out::failure(errors.err);
    pipePair feed;
    // With no input, the child's standard input is the null device and no feed pipe is made.
    if (!input.empty()) {
        auto p = makePipe();
        if (!p.ok()) return out::failure(p.err);
        feed = std::move(p.value);
    }

    auto child = spawnProcess(
        path, args,
        {feed.read ? feed.read.get() : -1, output.value.write.get(), errors.value.write.get()});
    if (!child.ok()) return out::failure(child.err);
    // The parent's copies of the child's ends are closed. Without this, output and error would
    // never reach end of file, and the loop would run until the deadline.
    feed.read.reset();
    output.value.write.reset();
    errors.value.write.reset();
    // Non-blocking, so a write into a full pipe returns EAGAIN instead of stalling the draining of
    // output and error.
    if (feed.write) ::fcntl(feed.write.get(), F_SETFL, O_NONBLOCK);

    out result;
    bool overflowed = false;
    std::size_t fed = 0;
    std::array<char, 4096> chunk{};
    for (;;) {
        pollfd fds[3] = {{output.value.read.get(), POLLIN, 0},
                         {errors.value.read.get(), POLLIN, 0},
                         {feed.write.get(), POLLOUT, 0}};
        // The loop ends once both output and error have closed. Feeding all of the input is not
        // required to finish.
        if (!output.value.read && !errors.value.read) break;
        const int n = ::poll(fds, 3, remainingMs(deadline));
        if (n < 0 && errno == EINTR) continue;
        // On a timeout or a poll error, the child is killed and given one second to be reaped
        // before the failure returns.
        if (n <= 0) {
            child.value.signal(SIGKILL);
            child.value.waitExit(std::chrono::milliseconds{1000});
            return out::failure(n == 0 ? toolErrors::timedOut : errnoText("poll"));
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) continue;
            uniqueFd& fd = i == 0 ? output.value.read : errors.value.read;
            const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
            // End of file or a read error closes that stream. An interrupted read is simply tried
            // again on the next poll.
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                fd.reset();
                continue;
            }
            if (i != 0) continue; // standard error is only drained
            // Past the cap the rest is still drained, so that the tool is not stalled.
            const auto size = static_cast<std::size_t>(got);
            // Example: with held output 100 bytes short of toolOutputMax, a 4096-byte chunk sets
            // overflowed, and every later chunk is read and discarded.
            if (overflowed || result.value.size() + size > toolOutputMax)
                overflowed = true;
            else
                result.value.append(chunk.data(), size);
        }
        if (fds[2].revents != 0) {
            // Writes as much of the remaining input as the pipe takes. A hard write error abandons
            // the rest. The feed closes once all input is counted as sent, so the tool sees its
            // input end.
            const ssize_t put = ::write(feed.write.get(), input.data() + fed, input.size() - fed);
            if (put > 0) fed += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN && errno != EINTR) fed = input.size();
            if (fed == input.size()) feed.write.reset();
        }
    }
    // Closes the feed if the streams closed before all input went out.
    feed.write.reset();
    // The wait for the exit gets only what remains of the deadline. A child still running then is
    // killed.
    if (!child.value.waitExit(std::chrono::milliseconds{remainingMs(deadline)})) {
        child.value.signal(SIGKILL);
        child.value.waitExit(std::chrono::milliseconds{1000});
        return out::failure(toolErrors::timedOut);
    }
    const int st = child.value.status();
    // A signal death or a non-zero exit is checked before overflow, so a failing tool reports
    // failed even when its output was too large.
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return out::failure(toolErrors::failed);
    if (overflowed) return out::failure(toolErrors::outputTooLarge);
    return result;
}

} // namespace vell

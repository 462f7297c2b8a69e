/*
 * Tests the Linux relay, which copies the app's input pipe to the broker's socket and the socket
 * back to the output pipe, and the launcher that starts a broker and waits for it to connect on a
 * socket. The relay tests use pipeEnds and a socketpair, running relay on a second thread when the
 * test must act while it blocks. They then read relayEnd to tell an ended input from a broker that
 * ended first. The launcher tests use launchRun, whose brokerCommand records the socket path it is
 * given so that a test can connect there and later check that the socket's directory was removed.
 * The last test checks which base directory socketBase picks from XDG_RUNTIME_DIR.
 */
#include "identity_linux.h"
#include "launcher_linux.h"
#include "relay_linux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace vell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A pipe that closes both its ends on destruction. Either end can be closed early; it is then set
// to -1 so the destructor does not close it a second time. If pipe2 fails, both ends stay -1.
// O_CLOEXEC keeps the ends out of any program started while they are open.
struct pipeEnds {
    int read = -1;
    int write = -1;
    pipeEnds() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~pipeEnds() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// Returns only when read gives 0 or an error, so it blocks until every write end of fd is closed.
// That is why each test closes out.write before reading out.read.
std::string readAll(int fd) {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    return out;
}

TEST(LinuxRelay, CopiesBothWaysAndEndsWithTheInput) {
    pipeEnds in, out;
    int sock[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sock), 0);
    relayEnd end;
    // relay blocks until its input ends, so it runs on its own thread while this one feeds it. The
    // thread closes out.write after relay returns so that readAll(out.read) can reach the end.
    std::thread t([&] {
        end = relay(in.read, out.write, sock[0], -1);
        ::close(out.write);
        out.write = -1;
    });
    // 22 is the byte length of the JSON line, counting its newline.
    ASSERT_EQ(::write(in.write, "{\"operation\":\"hello\"}\n", 22), 22);
    char got[64] = {};
    // MSG_WAITALL waits for all 22 bytes even if the relay forwards them in several pieces.
    ASSERT_EQ(::recv(sock[1], got, 22, MSG_WAITALL), 22);
    EXPECT_EQ(std::string(got, 22), "{\"operation\":\"hello\"}\n");
    ASSERT_EQ(::send(sock[1], "answer\n", 7, 0), 7);

    // The app closes its side: the broker's end sees the end of input.
    in.closeWrite();
    // A recv of 0 shows that the relay ended its side of the socket once the app's input ended.
    EXPECT_EQ(::recv(sock[1], got, sizeof got, 0), 0);
    t.join();
    EXPECT_TRUE(end.inputFinished);
    EXPECT_EQ(end.outputFailure, "");
    // The answer the broker sent before the input ended still reaches the output pipe.
    EXPECT_EQ(readAll(out.read), "answer\n");
    ::close(sock[0]);
    ::close(sock[1]);
}

TEST(LinuxRelay, BrokerEndingFirstIsNotAFinishedInput) {
    pipeEnds in, out;
    int sock[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sock), 0);
    // The broker writes one line and closes before relay even starts, so relay runs on this thread
    // and returns when the socket ends. The app's input never ends, so inputFinished must be
    // false, yet the line still reaches out.
    ASSERT_EQ(::send(sock[1], "last\n", 5, 0), 5);
    ::close(sock[1]);
    const relayEnd end = relay(in.read, out.write, sock[0], -1);
    out.closeWrite();
    EXPECT_FALSE(end.inputFinished);
    EXPECT_EQ(end.outputFailure, "");
    EXPECT_EQ(readAll(out.read), "last\n");
    ::close(sock[0]);
}

// The other relay tests pass -1 as the last argument. Here a byte written to the stop pipe must
// end the socket just as an ended input does, so the peer's recv returns 0 and inputFinished is
// true.
TEST(LinuxRelay, AStopRequestEndsItLikeTheEndOfInput) {
    pipeEnds in, out, stop;
    int sock[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sock), 0);
    relayEnd end;
    std::thread t([&] { end = relay(in.read, out.write, sock[0], stop.read); });
    ASSERT_EQ(::write(stop.write, "x", 1), 1);
    char got[8];
    EXPECT_EQ(::recv(sock[1], got, sizeof got, 0), 0);
    t.join();
    EXPECT_TRUE(end.inputFinished);
    ::close(sock[0]);
    ::close(sock[1]);
}

// A launcher whose broker is a stand-in program; records where its socket was.
struct launchRun {
    // Set by the launcher's thread; read by another while it runs.
    std::mutex lock;
    // Written by brokerCommand on the launcher's thread and polled by the stranger thread through
    // path(), so both accesses hold lock.
    std::string socketPath;
    launcherSetup setup;
    pipeEnds in, out;

    // Each launcher test runs with limits of 2 seconds unless it changes them. The app's side is
    // in.read and out.write.
    explicit launchRun(std::vector<std::string> broker) {
        setup.brokerUid = ::geteuid();
        setup.connectLimit = 2s;
        setup.exitLimit = 2s;
        setup.in = in.read;
        setup.out = out.write;
        // Records the path it is given, ignores the pid argument, and always returns the fixed
        // broker command line.
        setup.brokerCommand = [this, broker](const std::string& path, pid_t) {
            const std::lock_guard held(lock);
            socketPath = path;
            return broker;
        };
    }
    std::string path() {
        const std::lock_guard held(lock);
        return socketPath;
    }
};

// /bin/false exits at once without connecting. The launcher must notice the exit instead of
// waiting out connectLimit, hence the check for less than 2 seconds and for brokerEnded.
TEST(LinuxLauncher, ABrokerThatEndsWithoutConnectingFailsAtOnce) {
    launchRun run({"/bin/false"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runLauncher(run.setup), launcherErrors::brokerEnded);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The socket lives in a directory of its own, which must be gone once the launcher fails.
    EXPECT_FALSE(fs::exists(fs::path(run.socketPath).parent_path()));
}

TEST(LinuxLauncher, ABrokerThatNeverConnectsTimesOut) {
    // sleep stays alive but never connects, so the 300ms connectLimit ends the run with
    // brokerTimeout. The recorded path must still pass validSocketPath.
    launchRun run({"/bin/sleep", "30"});
    run.setup.connectLimit = 300ms;
    EXPECT_EQ(runLauncher(run.setup), launcherErrors::brokerTimeout);
    EXPECT_TRUE(validSocketPath(run.socketPath));
    EXPECT_FALSE(fs::exists(fs::path(run.socketPath).parent_path()));
}

TEST(LinuxLauncher, AStrangerOnTheSocketIsRefusedAndNothingIsRelayed) {
    launchRun run({"/bin/sleep", "30"});
    run.setup.connectLimit = 5s;
    std::string seen = "unset";
    // Polls every 5ms until the path has been recorded and the socket file exists, then connects
    // as a client other than the started broker. seen starts as "unset" so that a stranger that
    // never connects fails the final check.
    std::thread stranger([&] {
        std::string path;
        while ((path = run.path()).empty() || !fs::exists(path))
            std::this_thread::sleep_for(5ms);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            seen = readAll(fd);
        ::close(fd);
    });
    // A request is already waiting on the input, so anything wrongly relayed would reach the
    // stranger. seen being "" shows that the connection was closed with nothing written to it.
    ASSERT_EQ(::write(run.in.write, "{\"operation\":\"hello\"}\n", 22), 22);
    EXPECT_EQ(runLauncher(run.setup), identityErrors::peerMismatch);
    stranger.join();
    EXPECT_EQ(seen, "");
    EXPECT_FALSE(fs::exists(fs::path(run.socketPath).parent_path()));
}

// XDG_RUNTIME_DIR is used only while it is an absolute path to a directory open to its owner
// alone. Opening it to others, a relative value, or no variable all fall back to /tmp.
TEST(LinuxLauncher, SocketLivesInThePrivateRuntimeDirectoryWhenThereIsOne) {
    const fs::path dir = fs::temp_directory_path() / ("vellvpn-xdg-" + std::to_string(::getpid()));
    fs::create_directory(dir);
    fs::permissions(dir, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(socketBase(), dir.string());
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(socketBase(), "/tmp");
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(socketBase(), "/tmp");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(socketBase(), "/tmp");
    fs::remove_all(dir);
}

} // namespace
} // namespace vell

#include "engine.h"
#include "fd_linux.h"
#include "handshake.h"
#include "uapi_linux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>

namespace vell {
namespace {

namespace fs = std::filesystem;

const std::string onePeer = "private_key=" + std::string(64, 'a') +
                            "\npublic_key=" + std::string(64, 'b') +
                            "\nlast_handshake_time_sec=1765800000\n";

// A control socket that answers one connection with `answer` in pieces of `piece` bytes, then
// keeps it open as the daemon does until the other side closes (or closes it at once); it
// records what it was asked.
class fakeDaemon {
public:
    fakeDaemon(std::string answer, std::size_t piece, bool keepOpen = true) {
        _path = fs::temp_directory_path() / ("vellvpn-uapi-" + std::to_string(::getpid()));
        fs::remove(_path);
        _listener.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, _path.c_str(), sizeof addr.sun_path - 1);
        EXPECT_EQ(::bind(_listener.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr),
                  0);
        EXPECT_EQ(::listen(_listener.get(), 1), 0);
        _thread = std::thread([this, answer = std::move(answer), piece, keepOpen] {
            const uniqueFd c(::accept4(_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            char ch = 0;
            while (!_asked.ends_with("\n\n") && ::read(c.get(), &ch, 1) == 1)
                _asked += ch;
            for (std::size_t at = 0; at < answer.size(); at += piece)
                if (::send(c.get(), answer.data() + at, std::min(piece, answer.size() - at),
                           MSG_NOSIGNAL) < 0)
                    break;
            while (keepOpen && ::read(c.get(), &ch, 1) == 1) {
            }
        });
    }
    fakeDaemon(const fakeDaemon&) = delete;
    fakeDaemon& operator=(const fakeDaemon&) = delete;
    ~fakeDaemon() {
        if (_thread.joinable()) _thread.join();
        fs::remove(_path);
    }
    std::string path() const { return _path; }
    // Once the client has closed its side.
    const std::string& asked() {
        _thread.join();
        return _asked;
    }

private:
    fs::path _path;
    uniqueFd _listener;
    std::string _asked;
    std::thread _thread;
};

TEST(LinuxUserspaceHandshake, AsksGetAndReadsTheAnswerUpToItsEnd) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        fakeDaemon d(onePeer + "errno=0\n\n", piece);
        const auto got = userspaceHandshake(d.path());
        ASSERT_TRUE(got.ok()) << got.err;
        EXPECT_EQ(got.value, 1765800000);
        EXPECT_EQ(d.asked(), "get=1\n\n");
    }
}

TEST(LinuxUserspaceHandshake, AnAnswerCutShortOrWithoutEndFails) {
    {
        // Ends its side before the closing empty line.
        fakeDaemon d(onePeer, 4096, false);
        EXPECT_EQ(userspaceHandshake(d.path()).err, engineErrors::badUapiAnswer);
    }
    {
        // More than any answer of one peer, and no end.
        fakeDaemon d(std::string(uapiAnswerMax + 100, 'x'), 4096);
        EXPECT_EQ(userspaceHandshake(d.path()).err, engineErrors::badUapiAnswer);
    }
    {
        // Keeps silent: bounded.
        fakeDaemon d("", 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NE(userspaceHandshake(d.path()).err, "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, uapiTimeLimit * 3);
    }
    EXPECT_NE(userspaceHandshake("/nonexistent/VellVPN.sock").err, "");
}

} // namespace
} // namespace vell

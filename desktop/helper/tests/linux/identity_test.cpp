/*
 * Tests the identity checks: socket name formatting, the accepted socket path shape, pid parsing,
 * comparison of another process's executable with this one, peer credentials on a Unix socket, and
 * refusal of a bad broker command line. A fixture builds a private launcher directory and a decoy
 * with a listening socket of the same name in each, to show that openSocketPlace keeps the checked
 * directory and connectToPlace reaches the checked socket after the names are moved to the decoy.
 */
#include "broker_linux.h"
#include "identity_linux.h"
#include "process_linux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>

namespace vell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A well-formed suffix: 48 lowercase hexadecimal digits.
const std::string hex48 = "00112233445566778899aabbccddeeff0011223344556677";

TEST(LinuxSocketName, FortyEightLowercaseDigitsHighFirst) {
    // Bytes 0 to 22 hold their own position and byte 23 is 0xf0; each is printed as two lowercase
    // digits, the first byte first, so the name ends in "16f0".
    socketSuffix s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::uint8_t>(i);
    s[23] = 0xf0;
    EXPECT_EQ(socketName(s), "VellVPN-000102030405060708090a0b0c0d0e0f10111213141516f0");
}

TEST(LinuxSocketPath, OnlyTheLaunchersShape) {
    // Must be absolute, in a directory of its own, and fit a socket address, with exactly this
    // prefix and 48 lowercase digits.
    EXPECT_TRUE(validSocketPath("/tmp/vellvpn-abc/VellVPN-" + hex48));
    const std::string bad[] = {
        "tmp/x/VellVPN-" + hex48,                         // relative
        "/VellVPN-" + hex48,                              // no directory of its own
        "/tmp/x/VellVPN-" + hex48.substr(1),              // 47 digits
        "/tmp/x/VellVPN-" + hex48 + "0",                  // 49 digits
        "/tmp/x/VellVPN-" + std::string(47, '0') + "A",   // upper case
        "/tmp/x/vellvpn-" + hex48,                        // other prefix
        "/" + std::string(60, 'd') + "/VellVPN-" + hex48, // beyond a socket address
        "",
    };
    for (const auto& p : bad)
        EXPECT_FALSE(validSocketPath(p)) << p;
}

TEST(LinuxPid, DecimalWithinRange) {
    EXPECT_EQ(parsePid("1234").value, 1234);
    // Only plain decimal digits from 1 to 2147483647 are accepted; zero, signs, spaces, trailing
    // letters and larger values fail.
    for (const char* bad :
         {"", "0", "-5", "+5", "12a", " 12", "4294967295", "4294967296", "2147483648"})
        EXPECT_FALSE(parsePid(bad).ok()) << bad;
    EXPECT_EQ(parsePid("2147483647").value, 2147483647);
}

TEST(LinuxSameHelper, ComparesTheExecutableFile) {
    EXPECT_EQ(sameHelper(::getpid()), "");
    // A sleeping child runs another executable, so it mismatches; once killed and reaped, its pid
    // still mismatches rather than passing.
    auto other = spawnProcess("/bin/sleep", {"10"}, {});
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(sameHelper(other.value.pid()), identityErrors::helperMismatch);
    other.value.signal(SIGKILL);
    other.value.waitExit(5s);
    EXPECT_EQ(sameHelper(other.value.pid()), identityErrors::helperMismatch);
}

TEST(LinuxPeer, CredentialsOfTheOtherEnd) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    // The other end of the pair is this very process, so only this pid and euid pass.
    EXPECT_EQ(checkPeer(fds[0], ::getpid(), ::geteuid()), "");
    EXPECT_EQ(checkPeer(fds[0], ::getpid() + 1, ::geteuid()), identityErrors::peerMismatch);
    EXPECT_EQ(checkPeer(fds[0], ::getpid(), ::geteuid() + 1), identityErrors::peerMismatch);
    ::close(fds[0]);
    ::close(fds[1]);
}

// A listening socket at `path`.
int listenAt(const std::string& path) {
    // Non-blocking, so accepted returns at once when nothing is waiting; the path and its
    // terminator must fit sun_path.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when a connection waits on the listening socket `fd`.
bool accepted(int fd) {
    // On the non-blocking listener accept4 fails when no connection is pending.
    const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return false;
    ::close(c);
    return true;
}

// The launcher's private directory with its socket, and a decoy of the same shape the user
// could point the names at.
class LinuxSocketPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("vellvpn-place-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directory(_root);
        _dir = _root / "launcher";
        _decoy = _root / "decoy";
        // Both directories get owner-only permissions, the shape openSocketPlace accepts.
        for (const auto& d : {_dir, _decoy}) {
            fs::create_directory(d);
            fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace);
        }
        _path = (_dir / _name).string();
        _fd = listenAt(_path);
        _decoyFd = listenAt((_decoy / _name).string());
        ASSERT_GE(_fd, 0);
        ASSERT_GE(_decoyFd, 0);
    }
    void TearDown() override {
        ::close(_fd);
        ::close(_decoyFd);
        fs::remove_all(_root);
    }
    const std::string _name = "VellVPN-" + hex48;
    fs::path _root;
    fs::path _dir;
    fs::path _decoy;
    std::string _path;
    int _fd = -1;
    int _decoyFd = -1;
};

TEST_F(LinuxSocketPlaceTest, PrivateDirectoryOfTheUserOnly) {
    EXPECT_TRUE(openSocketPlace(_path, ::geteuid()).ok());
    // The directory must belong to the given uid.
    EXPECT_EQ(openSocketPlace(_path, ::geteuid() + 1).err, identityErrors::unsafeSocket);

    const fs::path link = _root / "link";
    fs::create_directory_symlink(_dir, link);
    EXPECT_EQ(openSocketPlace((link / _name).string(), ::geteuid()).err,
              identityErrors::unsafeSocket);

    // A socket name that is itself a symbolic link, even to the same shape, is refused.
    fs::create_symlink(_decoy / _name, _dir / "VellVPN-linked");
    EXPECT_EQ(openSocketPlace((_dir / "VellVPN-linked").string(), ::geteuid()).err,
              identityErrors::unsafeSocket);

    // Execute permission for others is enough for refusal.
    fs::permissions(_dir, fs::perms::owner_all | fs::perms::others_exec);
    EXPECT_EQ(openSocketPlace(_path, ::geteuid()).err, identityErrors::unsafeSocket);
}

TEST_F(LinuxSocketPlaceTest, ConnectsToTheCheckedSocketWhateverTheNamesSayLater) {
    // What the user can do between the check and the connect: the directory, or the socket's
    // name in it, becomes a symbolic link to the decoy.
    const std::pair<const char*, std::function<void()>> swaps[] = {
        {"directory",
         [&] {
             fs::rename(_dir, _root / "moved");
             fs::create_directory_symlink(_decoy, _dir);
         }},
        {"socket name",
         [&] {
             fs::rename(_path, _dir / "moved");
             fs::create_symlink(_decoy / _name, _path);
         }},
    };
    for (const auto& [what, swap] : swaps) {
        // Each swap rearranges the directories, so the fixture is rebuilt before the next.
        TearDown();
        SetUp();
        auto place = openSocketPlace(_path, ::geteuid());
        ASSERT_TRUE(place.ok()) << what;
        swap();
        const uniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // The place opened before the swap still leads to the launcher's socket, not to the decoy
        // the names now point at.
        ASSERT_EQ(connectToPlace(client.get(), place.value), 0) << what << ": " << errno;
        EXPECT_TRUE(accepted(_fd)) << what;
        EXPECT_FALSE(accepted(_decoyFd)) << what;
    }
}

TEST(LinuxBroker, RefusesABadCommandLineBeforeTouchingTheSocket) {
    const std::string path = "/tmp/x/VellVPN-" + hex48;
    // Each bad pid is refused as an invalid broker.
    for (const char* pid : {"abc", "4294967296", "0", "-1"})
        EXPECT_EQ(openBroker({"--broker", path, pid}, ::getuid()).err, invalidBroker) << pid;
    // The parent is not this executable.
    EXPECT_EQ(openBroker({"--broker", path, std::to_string(::getppid())}, ::getuid()).err,
              invalidBroker);
    // As root, this process's pid passes the pid checks and the socket checks are reached: a
    // relative path and a directory that does not exist both fail as unsafe; otherwise the same
    // line is refused as an invalid broker.
    if (::geteuid() == 0) {
        EXPECT_EQ(openBroker({"--broker", "relative/VellVPN-" + hex48, std::to_string(::getpid())},
                             ::getuid())
                      .err,
                  identityErrors::unsafeSocket);
        EXPECT_EQ(openBroker({"--broker", path, std::to_string(::getpid())}, ::getuid()).err,
                  identityErrors::unsafeSocket);
    } else {
        EXPECT_EQ(openBroker({"--broker", path, std::to_string(::getpid())}, ::getuid()).err,
                  invalidBroker);
    }
}

} // namespace
} // namespace vell

/*
 * Checks that clearStaleSocket deletes a Unix socket file only when nothing listens on it: an
 * absent path and a socket bound but never listened on both succeed, the latter removed, while a
 * listening socket yields an error and stays.
 */
#include "fd_linux.h"
#include "host_linux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <sys/socket.h>
#include <sys/un.h>

namespace vell {
namespace {

namespace fs = std::filesystem;

// Binds without listening; a path longer than sun_path is cut to fit.
uniqueFd boundSocket(const fs::path& path) {
    uniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

TEST(LinuxStaleSocket, OnlyASocketNobodyListensOnIsRemoved) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellvpn-socket-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directory(dir);
    const fs::path path = dir / "VellVPN.sock";

    EXPECT_EQ(clearStaleSocket(path), "");

    // What a killed daemon leaves: bound, and nobody accepting.
    boundSocket(path);
    ASSERT_TRUE(fs::is_socket(path));
    EXPECT_EQ(clearStaleSocket(path), "");
    EXPECT_FALSE(fs::exists(path));

    const uniqueFd live = boundSocket(path);
    ASSERT_EQ(::listen(live.get(), 1), 0);
    EXPECT_NE(clearStaleSocket(path), "");
    EXPECT_TRUE(fs::is_socket(path));

    fs::remove_all(dir);
}

} // namespace
} // namespace vell

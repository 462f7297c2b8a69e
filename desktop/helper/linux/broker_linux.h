#pragma once

#include "result.h"
#include "roles.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vell {

// The broker's end of the launcher's socket. close() may run on another thread while a read is
// blocked; that read then fails.
class socketConnection final : public connection, private byteReader, private byteWriter {
public:
    explicit socketConnection(int fd) : _fd(fd) {}
    socketConnection(const socketConnection&) = delete;
    socketConnection& operator=(const socketConnection&) = delete;
    ~socketConnection() override;

    byteReader& reader() override { return *this; }
    byteWriter& writer() override { return *this; }
    void close() override;

private:
    result<std::size_t> read(char* buffer, std::size_t size) override;
    error write(std::string_view bytes) override;

    int _fd;
    std::atomic<bool> _closed{false};
};

inline constexpr std::chrono::milliseconds brokerOpenLimit{20000};

// The broker's set-up: checks its command line (socket path, launcher's process id), that the
// launcher runs this same executable, that it runs as root, then opens the socket and checks
// that the launcher is at its other end. `invokingUid` is the user who asked for the broker.
result<std::unique_ptr<socketConnection>> openBroker(const std::vector<std::string>& args,
                                                     uid_t invokingUid);

// The user on whose behalf the broker runs: the one the authorization tool names, else the
// real user.
uid_t invokingUser();

} // namespace vell

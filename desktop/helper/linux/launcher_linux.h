#pragma once

#include "result.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vell {

struct launcherSetup {
    // The program and arguments that start the broker for a socket path and this process's id.
    std::function<std::vector<std::string>(const std::string& socketPath, pid_t launcher)>
        brokerCommand;
    uid_t brokerUid = 0;
    // From the start to the broker's connection: covers the authorization prompt.
    std::chrono::milliseconds connectLimit{60000};
    std::chrono::milliseconds exitLimit{30000};
    int in = 0;
    int out = 1;
    // Readable on a termination request (a signalfd), or -1.
    int stopFd = -1;
};

namespace launcherErrors {
inline constexpr const char* brokerEnded = "broker ended";
inline constexpr const char* brokerTimeout = "broker timeout";
inline constexpr const char* interrupted = "interrupted";
} // namespace launcherErrors

// The directory for the socket: $XDG_RUNTIME_DIR when it is the user's own private directory,
// else the temporary directory.
std::string socketBase();

// The launcher: listens on a fresh socket, starts the broker, accepts its one connection, checks
// who it is and relays until the connection ends. The socket and its directory are removed on
// every way out.
error runLauncher(const launcherSetup& setup);

} // namespace vell

#pragma once

#include "crypto.h"
#include "engine.h"
#include "result.h"
#include "stream.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// The broker's end of the pipe to the launcher.
class connection {
public:
    virtual ~connection() = default;
    virtual byteReader& reader() = 0;
    virtual byteWriter& writer() = 0;
    // Safe to call from another thread while a read is blocked; it makes that read fail.
    virtual void close() = 0;
};

// What each platform's transport and engine files supply to the roles.
class platform {
public:
    virtual ~platform() = default;
    virtual result<std::unique_ptr<engine>> newEngine() = 0;
    // Broker: the connection to the launcher. Launcher: runs the whole relay and returns no
    // connection. Any other command line fails with invalidInvocation.
    virtual result<std::unique_ptr<connection>> transport(const std::vector<std::string>& args) = 0;
    // Closes the connection on the first interrupt or termination request from the system.
    virtual void watchTermination(connection& c) = 0;
    virtual void writeOutput(std::string_view bytes) = 0;
};

inline constexpr const char* cleanupFlag = "--cleanup";
inline constexpr const char* launcherFlag = "--stdio-launcher";
inline constexpr const char* brokerFlag = "--broker";
inline constexpr const char* invalidInvocation = "invalid invocation";
inline constexpr const char* invalidBroker = "invalid broker";

enum class role { cleanup, launcher, broker, invalid };
// The argument count is checked exactly; args excludes the program name.
role roleOf(const std::vector<std::string>& args);

// The two fixed failure lines, with their line feed.
std::string failureLine(const char* message);

// The program: chooses the role, runs it and gives the exit status. The broker checks device
// keys with crypto.
int helperMain(const std::vector<std::string>& args, platform& p,
               const x25519& crypto = systemX25519());

} // namespace vell

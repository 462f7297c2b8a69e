#pragma once

#include "config.h"
#include "result.h"

#include <cstdint>

namespace vell {

// Why an engine could not be made or could not act, on either platform.
namespace engineErrors {
inline constexpr const char* authorization = "authorization required";
inline constexpr const char* notInstalled = "install VellVPN first";
inline constexpr const char* sessionBusy = "session busy";
inline constexpr const char* unsafePath = "unsafe runtime path";
inline constexpr const char* unsafeAcl = "unsafe runtime ACL";
inline constexpr const char* foreignService = "foreign service";
inline constexpr const char* interfaceExists = "interface exists";
inline constexpr const char* firewallExists = "firewall table exists";
inline constexpr const char* noDNS = "no dns manager";
inline constexpr const char* ruleLeft = "rule removal failed";
inline constexpr const char* linkLeft = "link removal failed";
inline constexpr const char* linkMissing = "link not created";
inline constexpr const char* firewallLeft = "firewall removal failed";
inline constexpr const char* stopTimeout = "service stop timeout";
inline constexpr const char* missingPeer = "missing peer";
inline constexpr const char* badHandshake = "invalid handshake time";
inline constexpr const char* badUapiAnswer = "invalid wireguard answer";
// The running tunnel's interface has vanished, was replaced, is down or has lost its routes:
// nothing can carry its traffic any more.
inline constexpr const char* tunnelGone = "tunnel gone";
} // namespace engineErrors

// The only part of the helper that changes the system. Not safe for concurrent use: the
// controller calls it under its lock, the cleanup mode from its one thread.
class engine {
public:
    virtual ~engine() = default;
    // Releases the one-broker-per-machine lock; a second call does nothing.
    virtual void close() = 0;
    // Latest handshake in Unix seconds; 0 before the first; tunnelGone once the tunnel vanished.
    virtual result<std::int64_t> handshake() = 0;
    virtual error start(const peerConfig& config) = 0;
    // Succeeds when there is nothing to stop.
    virtual error stop() = 0;
};

} // namespace vell

#pragma once

#include "config.h"
#include "engine.h"
#include "fd_linux.h"
#include "host_linux.h"
#include "result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vell {

namespace engineErrors {
inline constexpr const char* authorization = "authorization required";
inline constexpr const char* notInstalled = "install VellVPN first";
inline constexpr const char* busy = "session busy";
inline constexpr const char* unsafePath = "unsafe runtime path";
inline constexpr const char* unsafeACL = "unsafe runtime ACL";
inline constexpr const char* foreign = "foreign service";
inline constexpr const char* interfaceExists = "interface exists";
inline constexpr const char* noDNS = "no dns manager";
inline constexpr const char* ruleLeft = "rule removal failed";
inline constexpr const char* linkLeft = "link removal failed";
inline constexpr const char* missingPeer = "missing peer";
inline constexpr const char* badHandshake = "invalid handshake time";
} // namespace engineErrors

// The interface the WireGuard tool takes: the tunnel keys, endpoint and routes of the
// configuration plus the mark, without the lines only the system uses. Holds the private key.
std::string wireguardSettings(const peerConfig& config);

// Latest handshake from "wg show NAME latest-handshakes": exactly one peer, key and time.
result<std::int64_t> parseHandshake(std::string_view output);

class linuxEngine final : public engine {
public:
    linuxEngine(std::unique_ptr<linuxHost> host, uniqueFd runtimeDir, uniqueFd lock);
    void close() override;
    result<std::int64_t> handshake() override;
    error start(const peerConfig& config) override;
    error stop() override;

private:
    error removeRules(const char* family);
    error removeDNS(bool linkPresent);

    std::unique_ptr<linuxHost> host_;
    uniqueFd dir_;
    uniqueFd lock_;
};

} // namespace vell

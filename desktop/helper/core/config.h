#pragma once

#include "crypto.h"
#include "result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// The tunnel configuration of a "connect" request, checked against the one shape the service
// hands out before anything touches the system.
struct peerConfig {
    std::string EndpointID;
    std::string Endpoint;
    std::string ServerPublicKey;
    std::string Address;
    std::string IPv6Address;
    std::vector<std::string> DNS;
    std::vector<std::string> AllowedRoutes;
    std::int64_t MTU = 0;
    std::int64_t Keepalive = 0;
    std::string PrivateKey;

    // The first failing check decides the text.
    error validate(const x25519& crypto) const;
    // The WireGuard configuration text; it holds the private key, so callers wipe it.
    std::string text() const;
    // Overwrites the private key held by this record.
    void wipeSecrets();
};

namespace configErrors {
inline constexpr const char* endpoint = "invalid endpoint";
inline constexpr const char* endpointAddress = "invalid endpoint address";
inline constexpr const char* key = "invalid key";
inline constexpr const char* deviceKey = "invalid device key";
inline constexpr const char* tunnelAddress = "invalid tunnel address";
inline constexpr const char* ipv6Address = "invalid IPv6 address";
inline constexpr const char* fullTunnel = "full tunnel required";
inline constexpr const char* policy = "invalid tunnel policy";
inline constexpr const char* shieldGateway = "invalid Shield DNS gateway";
} // namespace configErrors

// List entries as the WireGuard file writes them: joined with ", ".
std::string joined(const std::vector<std::string>& items);

result<keyBytes32> keyBytes(std::string_view text);
struct ipAddress;
bool publicIP(const ipAddress& address);

struct request {
    std::string operation;
    std::optional<peerConfig> config;
};

inline constexpr const char* invalidRequestError = "invalid request";

// Strict: unknown keys at either level, wrong JSON types, fractional or out-of-range integers
// and anything but white space after the value are refused.
result<request> decodeRequest(std::string_view line);

} // namespace vell

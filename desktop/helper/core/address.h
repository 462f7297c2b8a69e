#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vell {

// IP text forms, parsed whole-field: any byte the grammar does not consume is a failure, so a
// field that parses cannot carry anything else into the rendered configuration.
struct ipAddress {
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes{}; // IPv4 uses the first four

    bool operator==(const ipAddress&) const = default;
};

struct ipPrefix {
    ipAddress address;
    int bits = 0;
};

struct addrPort {
    ipAddress address;
    std::uint16_t port = 0;
};

// Four decimal octets 0-255 without leading zeros.
std::optional<ipAddress> parseIPv4(std::string_view text);
// The textual forms of RFC 4291 section 2.2, including an IPv4 tail; no zone.
std::optional<ipAddress> parseIPv6(std::string_view text);
std::optional<ipAddress> parseAddress(std::string_view text);
// Address "/" decimal length without leading zeros; the address need not be the first of the
// prefix.
std::optional<ipPrefix> parsePrefix(std::string_view text);
// "a.b.c.d:port" or "[v6]:port", port 0-65535 in decimal.
std::optional<addrPort> parseAddrPort(std::string_view text);

bool contains(const ipPrefix& prefix, const ipAddress& address);

} // namespace vell

/*
 * Decodes request lines, checks the tunnel configuration of a connect request against one fixed
 * shape, and renders it as configuration text. decodeRequest parses the line with the wiping JSON
 * parser, readConfig fills a peerConfig key by key, and peerConfig::validate then runs its checks
 * in a fixed order and returns the first error. Key texts are checked by decoding, re-encoding and
 * comparing, and every decoded key buffer is overwritten before it is released.
 */
#include "config.h"

#include "address.h"
#include "base64.h"
#include "wiped_json.h"

#include <algorithm>
#include <limits>

namespace vell {
namespace {

// The single shape of configuration the service hands out.
constexpr std::string_view endpointIdPrefix = "vpn-";
// The longest suffix allowed after "vpn-".
constexpr std::size_t endpointIdMaxSuffix = 60;
constexpr std::string_view tunnelRange4 = "10.70.0.0/16";
constexpr std::string_view tunnelRange6 = "fd70::/16";
constexpr std::string_view sharedAddressSpace = "100.64.0.0/10";
constexpr std::string_view fullTunnel4 = "0.0.0.0/0";
constexpr std::string_view fullTunnel6 = "::/0";
constexpr std::int64_t requiredMTU = 1280;
constexpr std::int64_t requiredKeepalive = 25;

// Any text other than the two tunnel ranges returns the shared address space, so only these three
// constants may be passed; each is parsed once, on the first call.
const ipPrefix& constantPrefix(std::string_view text) {
    // Fixed texts; parsing them cannot fail.
    static const ipPrefix range4 = *parsePrefix(tunnelRange4);
    static const ipPrefix range6 = *parsePrefix(tunnelRange6);
    static const ipPrefix shared = *parsePrefix(sharedAddressSpace);
    if (text == tunnelRange4) return range4;
    if (text == tunnelRange6) return range6;
    return shared;
}

bool inPrefix(std::string_view prefixText, const ipAddress& a) {
    return contains(constantPrefix(prefixText), a);
}

bool validEndpointID(std::string_view id) {
    if (!id.starts_with(endpointIdPrefix)) return false;
    const std::string_view rest = id.substr(endpointIdPrefix.size());
    // "vpn-" alone fails; the suffix must be 1 to 60 characters of lowercase letters, digits and
    // hyphens.
    if (rest.empty() || rest.size() > endpointIdMaxSuffix) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool validTunnelAddress(std::string_view text) {
    const auto p = parsePrefix(text);
    if (!p || p->address.v6 || p->bits != 32 || !inPrefix(tunnelRange4, p->address)) return false;
    const std::uint8_t last = p->address.bytes[3];
    return last >= 2 && last != 255;
}

bool validTunnelAddress6(std::string_view text) {
    const auto p = parsePrefix(text);
    // A single /128 host inside fd70::/16.
    return p && p->address.v6 && p->bits == 128 && inPrefix(tunnelRange6, p->address);
}

// Exactly the two catch-all routes in either order, compared as exact text rather than parsed.
bool fullTunnelRoutes(const std::vector<std::string>& routes) {
    if (routes.size() != 2) return false;
    return (routes[0] == fullTunnel4 && routes[1] == fullTunnel6) ||
           (routes[0] == fullTunnel6 && routes[1] == fullTunnel4);
}

bool isShieldGateway(std::string_view resolver, std::string_view deviceAddress) {
    const auto r = parseIPv4(resolver);
    const auto device = parsePrefix(deviceAddress);
    if (!r || !device) return false;
    ipAddress gateway = device->address;
    gateway.bytes[3] = 1;
    return *r == gateway;
}

} // namespace

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += item;
    }
    return out;
}

// Requires strict base64 of exactly 32 bytes that re-encodes to the very same text, and refuses a
// key whose bytes are all zero; every failure path overwrites the bytes it decoded.
result<keyBytes32> keyBytes(std::string_view text) {
    auto fail = result<keyBytes32>::failure(configErrors::key);
    auto decoded = decodeBase64Strict(text);
    if (!decoded || decoded->size() != 32) return fail;
    result<keyBytes32> out;
    std::copy(decoded->begin(), decoded->end(), out.value.begin());
    wipe(decoded->data(), decoded->size());
    std::string again = encodeBase64(out.value.data(), out.value.size());
    const bool canonical = again == text;
    wipe(again);
    const bool allZero =
        std::all_of(out.value.begin(), out.value.end(), [](auto b) { return b == 0; });
    if (!canonical || allZero) {
        wipe(out.value.data(), out.value.size());
        return fail;
    }
    return out;
}

// Refuses every range below: for IPv4 unspecified, broadcast, 127/8, 224/4, 169.254/16, 10/8,
// 172.16/12, 192.168/16 and 100.64/10; for IPv6 ::, ::1, ff00::/8, fe80::/10 and fc00::/7.
bool publicIP(const ipAddress& a) {
    const auto& b = a.bytes;
    if (!a.v6) {
        const bool unspecified = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
        const bool broadcast = b[0] == 255 && b[1] == 255 && b[2] == 255 && b[3] == 255;
        const bool loopback = b[0] == 127;
        const bool multicast = (b[0] & 0xf0) == 224;
        const bool linkLocal = b[0] == 169 && b[1] == 254;
        // The top four bits of 16 select 172.16 through 172.31.
        const bool privateRange =
            b[0] == 10 || (b[0] == 172 && (b[1] & 0xf0) == 16) || (b[0] == 192 && b[1] == 168);
        return !(unspecified || broadcast || loopback || multicast || linkLocal || privateRange ||
                 inPrefix(sharedAddressSpace, a));
    }
    const bool zeroHead = std::all_of(b.begin(), b.begin() + 15, [](auto x) { return x == 0; });
    const bool unspecified = zeroHead && b[15] == 0;
    const bool loopback = zeroHead && b[15] == 1;
    const bool multicast = b[0] == 0xff;
    const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
    const bool uniqueLocal = (b[0] & 0xfe) == 0xfc;
    return !(unspecified || loopback || multicast || linkLocal || uniqueLocal);
}

// Checks run in a fixed order (identifier, endpoint, keys, tunnel addresses, routes, numbers,
// resolver), and only the first failure is reported.
error peerConfig::validate(const x25519& crypto) const {
    if (!validEndpointID(EndpointID)) return configErrors::endpoint;

    const auto endpoint = parseAddrPort(Endpoint);
    // The endpoint must be a public IPv4 address with a port of 1 to 65535; a bracketed IPv6
    // endpoint parses but is refused here.
    if (!endpoint || endpoint->port == 0 || endpoint->address.v6 || !publicIP(endpoint->address))
        return configErrors::endpointAddress;

    // The server key is only checked for form; the device key is also offered to crypto and is
    // wiped whatever the answer.
    if (!keyBytes(ServerPublicKey).ok()) return configErrors::key;
    auto device = keyBytes(PrivateKey);
    if (!device.ok()) return configErrors::key;
    const bool accepted = crypto.acceptsPrivateKey(device.value);
    wipe(device.value.data(), device.value.size());
    if (!accepted) return configErrors::deviceKey;

    if (!validTunnelAddress(Address)) return configErrors::tunnelAddress;
    if (!validTunnelAddress6(IPv6Address)) return configErrors::ipv6Address;
    if (!fullTunnelRoutes(AllowedRoutes)) return configErrors::fullTunnel;
    // Exactly one DNS entry is required, which is what makes reading DNS[0] below valid.
    if (MTU != requiredMTU || Keepalive != requiredKeepalive || DNS.size() != 1)
        return configErrors::policy;
    if (!isShieldGateway(DNS[0], Address)) return configErrors::shieldGateway;
    return {};
}

// Performs no checks of its own: the values are written as they stand, the DNS line is left out
// when the list is empty, and both tunnel addresses share the Address line.
std::string peerConfig::text() const {
    const std::string mtu = std::to_string(MTU);
    const std::string keepalive = std::to_string(Keepalive);
    const std::string dns = DNS.empty() ? std::string{} : "DNS = " + joined(DNS) + "\n";
    const std::string routes = joined(AllowedRoutes);

    return joinExact({"[Interface]\nPrivateKey = ", PrivateKey, "\nAddress = ", Address, ", ",
                      IPv6Address, "\nMTU = ", mtu, "\n", dns,
                      "[Peer]\nPublicKey = ", ServerPublicKey, "\nEndpoint = ", Endpoint,
                      "\nAllowedIPs = ", routes, "\nPersistentKeepalive = ", keepalive, "\n"});
}

void peerConfig::wipeSecrets() {
    wipe(PrivateKey);
}

namespace {

using json = wipedJson;

// Null stands for the field's zero value (the app sends null for an absent number).
bool readText(const json& v, std::string& out) {
    // Null leaves out untouched, so a null key and a missing key both keep the field's zero value.
    if (v.is_null()) return true;
    if (!v.is_string()) return false;
    const auto& text = v.get_ref<const wipedString&>();
    out.assign(text.data(), text.size());
    return true;
}

bool readTextList(const json& v, std::vector<std::string>& out) {
    if (v.is_null()) return true;
    if (!v.is_array()) return false;
    for (const auto& item : v) {
        if (!item.is_string()) return false;
        const auto& text = item.get_ref<const wipedString&>();
        out.emplace_back(text.data(), text.size());
    }
    return true;
}

bool readInteger(const json& v, std::int64_t& out) {
    if (v.is_null()) return true;
    // nlohmann reports both signed and unsigned integers as integral and floats as neither, so
    // fractional numbers fail below and unsigned values above the int64 maximum fail here.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return true;
}

// Any key not listed leaves ok false and refuses the whole config.
bool readConfig(const json& v, peerConfig& c) {
    if (!v.is_object()) return false;
    for (const auto& [key, value] : v.items()) {
        bool ok = false;
        if (key == "endpoint_id")
            ok = readText(value, c.EndpointID);
        else if (key == "endpoint")
            ok = readText(value, c.Endpoint);
        else if (key == "server_public_key")
            ok = readText(value, c.ServerPublicKey);
        else if (key == "address")
            ok = readText(value, c.Address);
        else if (key == "ipv6_address")
            ok = readText(value, c.IPv6Address);
        else if (key == "dns")
            ok = readTextList(value, c.DNS);
        else if (key == "allowed_routes")
            ok = readTextList(value, c.AllowedRoutes);
        else if (key == "mtu")
            ok = readInteger(value, c.MTU);
        else if (key == "persistent_keepalive")
            ok = readInteger(value, c.Keepalive);
        else if (key == "private_key")
            ok = readText(value, c.PrivateKey);
        if (!ok) return false;
    }
    return true;
}

} // namespace

// Only "operation" and "config" are allowed at the top level, and a null config counts as absent.
result<request> decodeRequest(std::string_view line) {
    auto fail = result<request>::failure(invalidRequestError);
    // Every buffer of the parse is wiped when freed: the line holds the device key.
    const json doc = parseWiped(line);
    if (doc.is_discarded() || !doc.is_object()) return fail;

    result<request> out;
    bool ok = true;
    for (const auto& [key, value] : doc.items()) {
        if (key == "operation") {
            ok = readText(value, out.value.operation);
        } else if (key == "config") {
            // Skipping leaves ok unchanged, which is always true at this point.
            if (value.is_null()) continue;
            peerConfig c;
            ok = readConfig(value, c);
            if (ok)
                out.value.config = std::move(c);
            else
                c.wipeSecrets();
        } else {
            ok = false;
        }
        if (!ok) break;
    }
    if (!ok) {
        // A config read earlier still holds its key when a later key fails, so it is wiped here.
        if (out.value.config) out.value.config->wipeSecrets();
        return fail;
    }
    return out;
}

} // namespace vell

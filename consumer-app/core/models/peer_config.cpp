/*
 * Validates a peer configuration JSON before a PeerConfig can hold it. Five fields must be text,
 * allowed_routes must contain both full-tunnel routes, and the Shield policy must verify against
 * the peer's DNS and address. Both constructors run this check in the member initialiser, so any
 * constructed PeerConfig has passed it. The check reads the already moved-in _values, which relies
 * on _values being declared before _protection.
 */
#include "peer_config.h"

#include "errors.h"

#include <algorithm>

namespace vell {

namespace {

// True when any item of the list is exactly the given text; an empty array gives false.
bool containsText(const Json& list, const char* text) {
    return std::any_of(list.begin(), list.end(),
                       [text](const Json& item) { return json::isText(item, text); });
}

} // namespace

PeerConfig::PeerConfig(Json values)
    : _values(std::move(values)), _protection(_check(_values, std::nullopt)) {}

PeerConfig::PeerConfig(Json values, qint64 nowSeconds)
    : _values(std::move(values)), _protection(_check(_values, nowSeconds)) {}

ShieldProtection PeerConfig::_check(const Json& values, std::optional<qint64> nowSeconds) {
    for (const char* key :
         {"endpoint_id", "endpoint", "server_public_key", "address", "ipv6_address"})
        if (!json::valueOf(values, key).is_string())
            throw FormatError(QStringLiteral("Incomplete peer configuration"));
    const Json& routes = json::valueOf(values, "allowed_routes");
    // Extra routes are allowed; only the IPv6 and IPv4 default routes are required.
    if (!routes.is_array() || !containsText(routes, "::/0") || !containsText(routes, "0.0.0.0/0"))
        throw FormatError(QStringLiteral("Full tunnel routing is required"));
    const Json& policy = json::valueOf(values, "protection");
    const Json& dns = json::valueOf(values, "dns");
    const Json& address = json::valueOf(values, "address");
    // Without a given time, the policy is checked against the device clock.
    return nowSeconds ? ShieldProtection::verify(policy, dns, address, *nowSeconds)
                      : ShieldProtection::verify(policy, dns, address);
}

} // namespace vell

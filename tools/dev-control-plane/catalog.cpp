/*
 * Builds the fixed endpoint list that the development control plane serves: eight entries, each
 * with an id, a place, a category, a status and a verified-online flag. The statuses cover
 * healthy, degraded, provisioning, planned, offline and mock, so clients can be exercised against
 * each state. Peer registration accepts only the healthy and degraded entries.
 */
#include "catalog.h"

namespace vell::devcp {

nlohmann::json catalog() {
    // A small builder, so every entry has the same eight keys spelled the same way.
    auto endpoint = [](const char* id, const char* city, const char* country, const char* code,
                       const char* region, const char* category, const char* status, bool online) {
        return nlohmann::json{{"id", id},           {"city", city},
                              {"country", country}, {"country_code", code},
                              {"region", region},   {"category", category},
                              {"status", status},   {"verified_online", online}};
    };
    return nlohmann::json::array({
        endpoint("vpn-gaming-sg", "Singapore", "Singapore", "SG", "Asia", "Gaming", "healthy",
                 true),
        endpoint("vpn-communication-in", "Mumbai", "India", "IN", "Asia", "Communication",
                 "degraded", true),
        endpoint("vpn-privacy-ca", "Toronto", "Canada", "CA", "Americas", "Privacy", "healthy",
                 true),
        endpoint("vpn-streaming-nl", "Amsterdam", "Netherlands", "NL", "Europe", "Streaming",
                 "healthy", true),
        endpoint("vpn-privacy-ch", "Zurich", "Switzerland", "CH", "Europe", "Privacy",
                 "provisioning", false),
        endpoint("vpn-gaming-jp", "Tokyo", "Japan", "JP", "Asia", "Gaming", "planned", false),
        endpoint("vpn-streaming-us", "New York", "United States", "US", "Americas", "Streaming",
                 "offline", false),
        endpoint("vpn-preview-br", "Sao Paulo", "Brazil", "BR", "Americas", "Preview", "mock",
                 false),
    });
}

} // namespace vell::devcp

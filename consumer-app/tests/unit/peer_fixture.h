#pragma once

#include "json_read.h"

#include <string>

namespace vell::test {

// The time at which the fixture's Shield policy is checked.
inline constexpr qint64 kPeerNow = 1'800'000'000;

// A complete full-tunnel peer configuration as the service sends it.
inline Json peerValues(const std::string& address = "10.8.0.2/32",
                       const std::string& gateway = "10.8.0.1") {
    return Json{{"endpoint_id", "vpn-privacy-ca"},
                {"endpoint", "198.51.100.1:51820"},
                {"server_public_key", "key"},
                {"address", address},
                {"ipv6_address", "fd70::2/128"},
                {"allowed_routes", {"0.0.0.0/0", "::/0"}},
                {"dns", {gateway}},
                {"protection",
                 {{"id", "vellvpn-shield-v1"},
                  {"required", true},
                  {"ready", true},
                  {"categories", {"adult", "gambling", "malware", "phishing", "tor"}},
                  {"dns", {gateway}},
                  {"snapshot", std::string(64, 'a')},
                  {"checked_at", kPeerNow},
                  {"valid_until", kPeerNow + 60},
                  {"source_fetched_at", kPeerNow - 100}}}};
}

} // namespace vell::test

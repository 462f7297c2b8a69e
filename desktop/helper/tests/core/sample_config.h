#pragma once

#include "config.h"

#include <string>

// The one configuration the tests of every library start from: the shape the service hands out.
namespace vell::test {

inline constexpr const char* devicePrivateKey = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";
inline constexpr const char* serverPublicKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoM=";

inline peerConfig validConfig(std::string endpointId = "vpn-de-fra-1") {
    peerConfig c;
    c.EndpointID = std::move(endpointId);
    c.Endpoint = "198.51.100.1:51820";
    c.ServerPublicKey = serverPublicKey;
    c.Address = "10.70.9.2/32";
    c.IPv6Address = "fd70::9:2/128";
    c.DNS = {"10.70.9.1"};
    c.AllowedRoutes = {"0.0.0.0/0", "::/0"};
    c.MTU = 1280;
    c.Keepalive = 25;
    c.PrivateKey = devicePrivateKey;
    return c;
}

// The JSON line the app sends for a connect with validConfig().
inline std::string connectLine(const std::string& endpointId = "vpn-de-fra-1") {
    return std::string(R"({"operation":"connect","config":{"endpoint_id":")") + endpointId +
           R"(","endpoint":"198.51.100.1:51820","server_public_key":")" + serverPublicKey +
           R"(","address":"10.70.9.2/32","ipv6_address":"fd70::9:2/128","dns":["10.70.9.1"],)" +
           R"("allowed_routes":["0.0.0.0/0","::/0"],"mtu":1280,"persistent_keepalive":25,)" +
           R"("private_key":")" + devicePrivateKey + R"("}})";
}

} // namespace vell::test

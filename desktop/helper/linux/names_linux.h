#pragma once

#include <cstdint>

// The fixed names, paths and numbers of the Linux helper.
namespace vell::linuxNames {

inline constexpr const char* interfaceName = "VellVPN";
inline constexpr const char* runtimeDirectory = "/run/vellvpn";
inline constexpr const char* configFile = "VellVPN.conf";
// The index of the interface the helper created, which alone makes an interface of the tunnel's
// name its own: the kernel gives every new interface a new index.
inline constexpr const char* linkFile = "VellVPN.link";
inline constexpr const char* lockFile = "lock";

inline constexpr const char* ipTool = "/usr/sbin/ip";
inline constexpr const char* wgTool = "/usr/bin/wg";
inline constexpr const char* wireguardGo = "/usr/bin/wireguard-go";
inline constexpr const char* userspaceSocketDir = "/run/wireguard";
inline constexpr const char* resolvectlTool = "/usr/bin/resolvectl";
inline constexpr const char* resolvedSocket = "/run/systemd/resolve/io.systemd.Resolve";
inline constexpr const char* resolvconfTool = "/usr/sbin/resolvconf";
inline constexpr const char* pkexecTool = "/usr/bin/pkexec";

// WireGuard's own packets carry this mark and so bypass the tunnel's routing table.
inline constexpr const char* fwmark = "51820";
inline constexpr const char* routeTable = "51820";
inline constexpr std::uint32_t routeTableNumber = 51820;
inline constexpr const char* suppressRulePref = "5210";
inline constexpr const char* tunnelRulePref = "5211";

// The table that blocks traffic outside the tunnel while it is up.
inline constexpr const char* firewallFamily = "inet";
inline constexpr const char* firewallTable = "vellvpn";

// Present only where the kernel has IPv6; per interface, "1" when it is switched off there.
inline constexpr const char* ipv6ConfDir = "/proc/sys/net/ipv6/conf";

inline constexpr const char* socketPrefix = "VellVPN-";
inline constexpr const char* socketDirTemplate = "vellvpn-XXXXXX";
inline constexpr const char* fallbackTempDir = "/tmp";

} // namespace vell::linuxNames

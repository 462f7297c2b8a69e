#pragma once

#include <cstdint>

// The fixed names, paths and numbers of the Linux helper.
namespace vell::linuxNames {

inline constexpr const char* interfaceName = "VellVPN";
inline constexpr const char* runtimeDirectory = "/run/vellvpn";
inline constexpr const char* configFile = "VellVPN.conf";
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
inline constexpr const char* suppressRulePref = "5210";
inline constexpr const char* tunnelRulePref = "5211";

inline constexpr const char* socketPrefix = "VellVPN-";
inline constexpr const char* socketDirTemplate = "vellvpn-XXXXXX";
inline constexpr const char* fallbackTempDir = "/tmp";

} // namespace vell::linuxNames

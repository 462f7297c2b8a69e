#pragma once

#include <string>
#include <string_view>

namespace vell {

// The tunnel's own nftables table, for one transaction of the broker's nftables session, which
// owns it (the kernel removes it when that session ends): while it is loaded, every
// packet that does not leave through the tunnel's interface is dropped, except the tunnel's
// encrypted packets (the mark), loopback, DHCP and IPv6 neighbour discovery; DNS may only go to
// `gateway` (an IPv4 address the configuration's checks have passed).
std::string firewallRuleset(const std::string& gateway);

// Whether `nft list tables` output names the tunnel's table.
bool listsFirewallTable(std::string_view listing);

} // namespace vell

#include "firewall_linux.h"

#include "crypto.h"
#include "names_linux.h"

namespace vell {
namespace {

namespace n = linuxNames;

// Resolvers other than the Shield gateway are refused on every path, the tunnel's included.
std::string dnsRules(const std::string& gateway) {
    return joinExact({"\t\tmeta l4proto { tcp, udp } th dport 53 ip daddr != ", gateway,
                      " drop\n\t\tmeta nfproto ipv6 meta l4proto { tcp, udp } th dport 53 drop\n"});
}

// What keeps the host on its link: DHCP, DHCPv6, neighbour and router discovery and the
// multicast reports that neighbour discovery relies on.
constexpr const char* linkKeeping =
    "\t\tudp sport 68 udp dport 67 accept\n"
    "\t\tudp sport 546 udp dport 547 accept\n"
    "\t\ticmpv6 type { nd-router-solicit, nd-neighbor-solicit, nd-neighbor-advert, "
    "mld-listener-report, mld2-listener-report } accept\n";

} // namespace

std::string firewallRuleset(const std::string& gateway) {
    const std::string dns = dnsRules(gateway);
    const std::string tunnel = joinExact({"\t\toifname \"", n::interfaceName, "\" accept\n"});
    return joinExact({
        "table ",
        n::firewallFamily,
        " ",
        n::firewallTable,
        " {\n",
        // Bound to the netlink session that loads it: gone when the broker ends, whichever way.
        "\tflags owner\n",
        "\tchain output {\n\t\ttype filter hook output priority 0; policy drop;\n",
        "\t\toifname \"lo\" accept\n",
        "\t\tmeta mark ",
        n::fwmark,
        " accept\n",
        dns,
        tunnel,
        linkKeeping,
        "\t}\n",
        // Traffic the host routes for others (containers, virtual machines) leaks the same way.
        "\tchain forward {\n\t\ttype filter hook forward priority 0; policy drop;\n",
        dns,
        tunnel,
        "\t}\n}\n",
    });
}

bool listsFirewallTable(std::string_view listing) {
    const std::string line = joinExact({"table ", n::firewallFamily, " ", n::firewallTable});
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string_view::npos) end = listing.size();
        if (listing.substr(start, end - start) == line) return true;
        start = end + 1;
    }
    return false;
}

} // namespace vell

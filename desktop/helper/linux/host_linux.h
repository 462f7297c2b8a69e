#pragma once

#include "result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

enum class dnsManager { resolved, resolvconf, none };

// What the engine asks of the system, so that its steps can be followed with a fake.
class linuxHost {
public:
    virtual ~linuxHost() = default;
    virtual result<std::string> run(const std::string& tool, const std::vector<std::string>& args,
                                    std::string_view input = {}) = 0;
    // The interface's index; 0 when there is none.
    virtual unsigned linkIndex(const char* name) = 0;
    // Whether the link with this index is up and the tunnel's routing table sends IPv4, and
    // IPv6 when `ipv6`, through it.
    virtual result<bool> linkCarries(unsigned index, bool ipv6) = 0;
    // The latest handshake of the interface's one peer in Unix seconds; 0 before the first.
    virtual result<std::int64_t> latestHandshake(const char* name) = 0;
    // Runs nftables commands in the process's own nftables session (nftablesSession), which
    // holds every "owner" table it creates until the process ends.
    virtual result<std::string> nft(const std::string& commands) = 0;
    virtual dnsManager dns() = 0;
    // Whether the kernel has IPv6 at all, and whether it is switched on for the interface.
    virtual bool kernelIPv6() = 0;
    virtual bool linkIPv6(const char* name) = 0;
    // Runs the userspace WireGuard for the interface and waits until it takes configuration.
    virtual error startUserspace(const char* name) = 0;
    // Ends the userspace WireGuard this host started for the interface (it leaves by itself once
    // its interface is gone) and removes the interface's control socket when nothing listens on
    // it any more, also one that a daemon killed under an earlier broker left.
    virtual void endUserspace(const char* name) = 0;
};

// Removes the Unix socket at `path` when nothing listens on it any more (a killed daemon leaves
// its socket behind); fails, leaving it, while something does.
error clearStaleSocket(const std::string& path);

// The real system: tools run through runTool, wireguard-go as a child process, nftables
// through a session of the process, links, routes and handshakes asked without a tool where
// the system allows.
std::unique_ptr<linuxHost> systemHost();

} // namespace vell

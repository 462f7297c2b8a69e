#pragma once

#include "result.h"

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
    virtual bool linkExists(const char* name) = 0;
    virtual dnsManager dns() = 0;
    // Whether the kernel has IPv6 at all, and whether it is switched on for the interface.
    virtual bool kernelIPv6() = 0;
    virtual bool linkIPv6(const char* name) = 0;
    // Runs the userspace WireGuard for the interface and waits until it takes configuration.
    virtual error startUserspace(const char* name) = 0;
    // Ends the userspace WireGuard this host started (it leaves by itself once its interface is
    // gone) and removes a control socket it left behind.
    virtual void endUserspace() = 0;
};

// Removes the Unix socket at `path` when nothing listens on it any more (a killed daemon leaves
// its socket behind); fails, leaving it, while something does.
error clearStaleSocket(const std::string& path);

// The real system: tools run through runTool, wireguard-go as a child process.
std::unique_ptr<linuxHost> systemHost();

} // namespace vell

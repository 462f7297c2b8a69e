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
    // Runs the userspace WireGuard for the interface and waits until it takes configuration.
    virtual error startUserspace(const char* name) = 0;
    // Waits for the userspace WireGuard this host started, once its interface is gone.
    virtual void endUserspace() = 0;
};

// The real system: tools run through runTool, wireguard-go as a child process.
std::unique_ptr<linuxHost> systemHost();

} // namespace vell

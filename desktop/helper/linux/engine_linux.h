#pragma once

#include "config.h"
#include "engine.h"
#include "fd_linux.h"
#include "host_linux.h"
#include "result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vell {

// The interface the WireGuard tool takes: the tunnel keys, endpoint and routes of the
// configuration plus the mark, without the lines only the system uses. Holds the private key.
std::string wireguardSettings(const peerConfig& config);

class linuxEngine final : public engine {
public:
    linuxEngine(std::unique_ptr<linuxHost> host, uniqueFd runtimeDir, uniqueFd lock);
    void close() override;
    result<std::int64_t> handshake() override;
    error start(const peerConfig& config) override;
    error stop() override;

private:
    error removeRules(const char* family);
    error removeDNS(bool linkPresent);
    // Whether the tunnel's nftables table is loaded.
    result<bool> firewallLoaded();

    std::unique_ptr<linuxHost> _host;
    uniqueFd _dir;
    uniqueFd _lock;
};

} // namespace vell

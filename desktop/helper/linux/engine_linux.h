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
    // Whether the tunnel's nftables table is loaded, by whomever.
    result<bool> firewallLoaded();
    // Records the index of the interface just created as the one this system owns.
    error recordLink();
    // The index recorded by this or an earlier broker; 0 when there is none.
    unsigned recordedLink();

    std::unique_ptr<linuxHost> _host;
    uniqueFd _dir;
    uniqueFd _lock;
    // The running tunnel's interface and whether it carries IPv6; the table is this engine's
    // own while `_table` holds (the kernel removes it when the process ends).
    unsigned _link = 0;
    bool _ipv6 = false;
    bool _table = false;
};

} // namespace vell

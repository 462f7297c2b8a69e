#pragma once

#include "engine.h"
#include "fd_linux.h"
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

namespace engineErrors {
inline constexpr const char* authorization = "authorization required";
inline constexpr const char* notInstalled = "install VellVPN first";
inline constexpr const char* busy = "session busy";
inline constexpr const char* unsafePath = "unsafe runtime path";
inline constexpr const char* unsafeACL = "unsafe runtime ACL";
inline constexpr const char* foreign = "foreign service";
inline constexpr const char* interfaceExists = "interface exists";
inline constexpr const char* noDNS = "no dns manager";
inline constexpr const char* ruleLeft = "rule removal failed";
inline constexpr const char* linkLeft = "link removal failed";
inline constexpr const char* missingPeer = "missing peer";
inline constexpr const char* badHandshake = "invalid handshake time";
} // namespace engineErrors

// The interface the WireGuard tool takes: the tunnel keys, endpoint and routes of the
// configuration plus the mark, without the lines only the system uses. Holds the private key.
std::string wireguardSettings(const peerConfig& config);

// Latest handshake from "wg show NAME latest-handshakes": exactly one peer, key and time.
result<std::int64_t> parseHandshake(std::string_view output);

// Every directory from `dir` up to the root is owned by root and writable by nobody else.
error checkInstallLocation(const std::string& dir);

// Creates or opens the runtime directory: a real directory (no symbolic link), owned by root,
// mode exactly 0700. `owner` is the required owner (root outside tests).
result<uniqueFd> openRuntimeDirectory(const char* path, uid_t owner = 0);

// Takes the one-broker-per-machine lock in the runtime directory without waiting.
result<uniqueFd> takeLock(int runtimeDir);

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

    std::unique_ptr<linuxHost> host_;
    uniqueFd dir_;
    uniqueFd lock_;
};

// The resolved path of the running executable.
result<std::string> ownExecutable();

// Checks that this process may run the tunnel, takes the lock and opens the runtime directory.
result<std::unique_ptr<engine>> newLinuxEngine();

} // namespace vell

#include "engine_linux.h"

#include "errno_text.h"
#include "handshake.h"
#include "names_linux.h"

#include <cerrno>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {
namespace {

namespace n = linuxNames;

error writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errnoText("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

// A policy rule of the full tunnel: its priority, its selector, and a text that shows it in
// "ip rule list".
struct tunnelRule {
    const char* pref;
    std::vector<std::string> selector;
    const char* shownAs;
};

const std::vector<tunnelRule>& tunnelRules() {
    // The suppressing rule comes first: routes more specific than a default (the local networks
    // and the endpoint's) stay in the main table; everything else not marked goes to the tunnel.
    static const std::vector<tunnelRule> rules = {
        {n::suppressRulePref,
         {"table", "main", "suppress_prefixlength", "0"},
         "suppress_prefixlength 0"},
        {n::tunnelRulePref, {"not", "fwmark", n::fwmark, "table", n::routeTable}, "lookup 51820"},
    };
    return rules;
}

std::vector<std::string> ruleArgs(const char* family, const char* verb, const tunnelRule& r) {
    std::vector<std::string> args = {family, "rule", verb, "pref", r.pref};
    args.insert(args.end(), r.selector.begin(), r.selector.end());
    return args;
}

} // namespace

std::string wireguardSettings(const peerConfig& c) {
    const std::string keepalive = std::to_string(c.Keepalive);
    const std::string routes = joined(c.AllowedRoutes);
    return joinExact({"[Interface]\nPrivateKey = ", c.PrivateKey, "\nFwMark = ", n::fwmark,
                      "\n[Peer]\nPublicKey = ", c.ServerPublicKey, "\nEndpoint = ", c.Endpoint,
                      "\nAllowedIPs = ", routes, "\nPersistentKeepalive = ", keepalive, "\n"});
}

linuxEngine::linuxEngine(std::unique_ptr<linuxHost> host, uniqueFd runtimeDir, uniqueFd lock)
    : _host(std::move(host)), _dir(std::move(runtimeDir)), _lock(std::move(lock)) {}

void linuxEngine::close() {
    _lock.reset();
}

result<std::int64_t> linuxEngine::handshake() {
    const auto shown = _host->run(n::wgTool, {"show", n::interfaceName, "latest-handshakes"});
    if (!shown.ok()) return result<std::int64_t>::failure(shown.err);
    return parseHandshake(shown.value);
}

error linuxEngine::start(const peerConfig& c) {
    {
        uniqueFd file(::openat(_dir.get(), n::configFile,
                               O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600));
        if (!file) return errnoText("config file");
        std::string text = c.text();
        error written = writeAll(file.get(), text);
        wipe(text);
        if (!written.empty()) return written;
        if (::close(file.release()) != 0) return errnoText("config file close");
    }
    if (_host->linkExists(n::interfaceName)) return engineErrors::interfaceExists;
    const dnsManager dns = _host->dns();
    if (dns == dnsManager::none) return engineErrors::noDNS;

    // The kernel's WireGuard when it has one, else the userspace implementation.
    if (!_host->run(n::ipTool, {"link", "add", "dev", n::interfaceName, "type", "wireguard"})
             .ok()) {
        error up = _host->startUserspace(n::interfaceName);
        if (!up.empty()) return up;
    }
    {
        std::string settings = wireguardSettings(c);
        const auto set =
            _host->run(n::wgTool, {"setconf", n::interfaceName, "/dev/stdin"}, settings);
        wipe(settings);
        if (!set.ok()) return set.err;
    }

    const std::string mtu = std::to_string(c.MTU);
    std::vector<std::vector<std::string>> steps = {
        {"-4", "address", "add", c.Address, "dev", n::interfaceName},
        {"-6", "address", "add", c.IPv6Address, "dev", n::interfaceName, "nodad"},
        // The link is up before routes can point at it.
        {"link", "set", "dev", n::interfaceName, "mtu", mtu, "up"},
    };
    for (const char* family : {"-4", "-6"}) {
        steps.push_back(
            {family, "route", "add", "default", "dev", n::interfaceName, "table", n::routeTable});
        for (auto it = tunnelRules().rbegin(); it != tunnelRules().rend(); ++it)
            steps.push_back(ruleArgs(family, "add", *it));
    }
    for (const auto& step : steps) {
        const auto done = _host->run(n::ipTool, step);
        if (!done.ok()) return done.err;
    }

    // Filtering is mandatory: the Shield gateway becomes the only resolver.
    const std::string& gateway = c.DNS.front();
    if (dns == dnsManager::resolved) {
        for (const auto& args :
             std::vector<std::vector<std::string>>{{"dns", n::interfaceName, gateway},
                                                   {"domain", n::interfaceName, "~."},
                                                   {"default-route", n::interfaceName, "yes"}}) {
            const auto done = _host->run(n::resolvectlTool, args);
            if (!done.ok()) return done.err;
        }
        return {};
    }
    const auto registered = _host->run(n::resolvconfTool, {"-a", n::interfaceName, "-m", "0", "-x"},
                                       "nameserver " + gateway + "\n");
    return registered.err;
}

error linuxEngine::removeRules(const char* family) {
    for (const auto& rule : tunnelRules()) {
        // The kernel keeps no duplicates, but a few rounds also clear rules left by older runs.
        for (int round = 0; round < 4; ++round)
            if (!_host->run(n::ipTool, ruleArgs(family, "del", rule)).ok()) break;
        const auto listed = _host->run(n::ipTool, {family, "rule", "list", "pref", rule.pref});
        if (!listed.ok()) return listed.err;
        if (listed.value.find(rule.shownAs) != std::string::npos) return engineErrors::ruleLeft;
    }
    return {};
}

error linuxEngine::removeDNS(bool linkPresent) {
    switch (_host->dns()) {
    case dnsManager::resolvconf:
        return _host->run(n::resolvconfTool, {"-d", n::interfaceName, "-f"}).err;
    case dnsManager::resolved:
        // The resolver forgets a link's settings when the link goes.
        if (!linkPresent) return {};
        return _host->run(n::resolvectlTool, {"revert", n::interfaceName}).err;
    case dnsManager::none:
        return {};
    }
    return {};
}

error linuxEngine::stop() {
    // The configuration file marks the interface as this system's: only root can create it and
    // it lives until the interface is gone.
    const bool ours = ::faccessat(_dir.get(), n::configFile, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    const bool link = _host->linkExists(n::interfaceName);
    if (link && !ours) return engineErrors::foreignService;

    for (const char* family : {"-4", "-6"}) {
        error removed = removeRules(family);
        if (!removed.empty()) return removed;
    }
    error dns = removeDNS(link);
    if (!dns.empty()) return dns;
    if (link) {
        const auto deleted = _host->run(n::ipTool, {"link", "del", "dev", n::interfaceName});
        _host->endUserspace();
        if (!deleted.ok() || _host->linkExists(n::interfaceName)) return engineErrors::linkLeft;
    }
    if (::unlinkat(_dir.get(), n::configFile, 0) != 0 && errno != ENOENT)
        return errnoText("config file remove");
    return {};
}

} // namespace vell

#include "engine_linux.h"

#include "errno_text.h"
#include "firewall_linux.h"
#include "handshake.h"
#include "names_linux.h"

#include <array>
#include <cerrno>
#include <charconv>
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
    using out = result<std::int64_t>;
    // Only asked while a tunnel runs. A link of another index is not the one it started (the
    // daemon was killed, the link replaced); one that is down or has lost its routes carries
    // nothing, while its handshakes still renew outside it.
    if (_link == 0 || _host->linkIndex(n::interfaceName) != _link)
        return out::failure(engineErrors::tunnelGone);
    const auto carries = _host->linkCarries(_link, _ipv6);
    if (!carries.ok()) return out::failure(carries.err);
    if (!carries.value) return out::failure(engineErrors::tunnelGone);
    return _host->latestHandshake(n::interfaceName);
}

error linuxEngine::start(const peerConfig& c) {
    // Everything that can refuse comes before the file, which is never reused or overwritten.
    if (_host->linkIndex(n::interfaceName) != 0) return engineErrors::interfaceExists;
    const auto table = firewallLoaded();
    if (!table.ok()) return table.err;
    if (table.value) return engineErrors::firewallExists;
    const dnsManager dns = _host->dns();
    if (dns == dnsManager::none) return engineErrors::noDNS;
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

    // The block comes first, so that nothing leaks while the rest is set up. It is made in this
    // process's own session as an owner table: it lives no longer than the broker.
    const std::string& gateway = c.DNS.front();
    const auto blocked = _host->nft(firewallRuleset(gateway));
    if (!blocked.ok()) return blocked.err;
    _table = true;

    // The kernel's WireGuard when it has one, else the userspace implementation. Either fails
    // when an interface of the name appeared meanwhile, which then stays someone else's.
    if (!_host->run(n::ipTool, {"link", "add", "dev", n::interfaceName, "type", "wireguard"})
             .ok()) {
        error up = _host->startUserspace(n::interfaceName);
        if (!up.empty()) return up;
    }
    if (error recorded = recordLink(); !recorded.empty()) return recorded;
    {
        std::string settings = wireguardSettings(c);
        const auto set =
            _host->run(n::wgTool, {"setconf", n::interfaceName, "/dev/stdin"}, settings);
        wipe(settings);
        if (!set.ok()) return set.err;
    }

    // Where the host has no IPv6 the tunnel carries IPv4 only; the block still drops IPv6.
    const bool ipv6 = _host->linkIPv6(n::interfaceName);
    _ipv6 = ipv6;
    const std::string mtu = std::to_string(c.MTU);
    std::vector<std::vector<std::string>> steps = {
        {"-4", "address", "add", c.Address, "dev", n::interfaceName}};
    if (ipv6)
        steps.push_back({"-6", "address", "add", c.IPv6Address, "dev", n::interfaceName, "nodad"});
    // The link is up before routes can point at it.
    steps.push_back({"link", "set", "dev", n::interfaceName, "mtu", mtu, "up"});
    for (const char* family : {"-4", "-6"}) {
        if (family == std::string_view("-6") && !ipv6) continue;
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

result<bool> linuxEngine::firewallLoaded() {
    const auto listed = _host->nft(joinExact({"list tables ", n::firewallFamily}));
    if (!listed.ok()) return result<bool>::failure(listed.err);
    return {listsFirewallTable(listed.value), {}};
}

error linuxEngine::recordLink() {
    _link = _host->linkIndex(n::interfaceName);
    if (_link == 0) return engineErrors::linkMissing;
    uniqueFd file(::openat(_dir.get(), n::linkFile,
                           O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600));
    if (!file) return errnoText("link file");
    error written = writeAll(file.get(), std::to_string(_link) + "\n");
    if (!written.empty()) return written;
    if (::close(file.release()) != 0) return errnoText("link file close");
    return {};
}

unsigned linuxEngine::recordedLink() {
    if (_link != 0) return _link;
    uniqueFd file(::openat(_dir.get(), n::linkFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) return 0;
    std::array<char, 16> buf{};
    const ssize_t got = ::read(file.get(), buf.data(), buf.size());
    if (got < 2 || buf[static_cast<std::size_t>(got) - 1] != '\n') return 0;
    unsigned index = 0;
    const char* end = buf.data() + got - 1;
    const auto [at, ec] = std::from_chars(buf.data(), end, index);
    return ec == std::errc{} && at == end ? index : 0;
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
    // An interface of the tunnel's name is this system's only with the index recorded when the
    // helper created it (the kernel gives every new interface a new index); the table only while
    // this engine holds it (an earlier broker's went with that broker).
    const unsigned index = _host->linkIndex(n::interfaceName);
    const bool link = index != 0;
    const auto table = firewallLoaded();
    if (!table.ok()) return table.err;
    if ((link && index != recordedLink()) || (table.value && !_table))
        return engineErrors::foreignService;

    // A kernel without IPv6 has no IPv6 rules to list.
    for (const char* family : {"-4", "-6"}) {
        if (family == std::string_view("-6") && !_host->kernelIPv6()) continue;
        error removed = removeRules(family);
        if (!removed.empty()) return removed;
    }
    error dns = removeDNS(link);
    if (!dns.empty()) return dns;
    const bool deleted =
        !link || _host->run(n::ipTool, {"link", "del", "dev", n::interfaceName}).ok();
    // Also when the link vanished by itself, or a start failed before it appeared.
    _host->endUserspace(n::interfaceName);
    if (!deleted || (link && _host->linkIndex(n::interfaceName) == index))
        return engineErrors::linkLeft;
    _link = 0;
    // The block goes last: until the tunnel's routes are gone, it keeps their traffic in.
    if (table.value) {
        _host->nft(joinExact({"delete table ", n::firewallFamily, " ", n::firewallTable}));
        const auto left = firewallLoaded();
        if (!left.ok()) return left.err;
        if (left.value) return engineErrors::firewallLeft;
    }
    _table = false;
    for (const char* file : {n::linkFile, n::configFile})
        if (::unlinkat(_dir.get(), file, 0) != 0 && errno != ENOENT)
            return errnoText("tunnel file remove");
    return {};
}

} // namespace vell

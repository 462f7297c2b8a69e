/*
 * Implements linuxHost on the running system: tools go through runTool, nftables commands through
 * one session kept for the host's lifetime, and the userspace WireGuard daemon runs as a child
 * process. startUserspace sets _name only after the daemon is spawned, and endUserspace clears it;
 * while _name matches, latestHandshake asks that daemon's control socket instead of the wg tool.
 * clearStaleSocket probes a Unix socket by connecting and removes it only when the connection is
 * refused.
 */
#include "host_linux.h"

#include "errno_text.h"
#include "fd_linux.h"
#include "handshake.h"
#include "names_linux.h"
#include "nftables_linux.h"
#include "process_linux.h"
#include "rtnetlink_linux.h"
#include "uapi_linux.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vell {
namespace {

namespace n = linuxNames;
using namespace std::chrono_literals;

// startUserspace polls for up to userspaceReadyLimit before ending the daemon; endUserspace allows
// userspaceExitLimit at each of its three waits, so a stubborn daemon can take up to 15 seconds to
// end.
constexpr auto userspaceReadyLimit = 10s;
constexpr auto userspaceExitLimit = 5s;
constexpr auto readyPollInterval = 10ms;
constexpr const char* userspaceRunning = "userspace wireguard running";

// lstat is used, so a symbolic link to a socket does not count as one.
bool isSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool isExecutable(const char* path) {
    return ::access(path, X_OK) == 0;
}

std::string controlSocket(const char* name) {
    return std::string(n::userspaceSocketDir) + "/" + name + ".sock";
}

class systemLinuxHost final : public linuxHost {
public:
    result<std::string> run(const std::string& tool, const std::vector<std::string>& args,
                            std::string_view input) override {
        return runTool(tool, args, input);
    }

    unsigned linkIndex(const char* name) override { return ::if_nametoindex(name); }

    result<bool> linkCarries(unsigned index, bool ipv6) override {
        auto up = linkIsUp(index);
        // The IPv6 route is looked up only when ipv6 is set and the link is up with an IPv4
        // default route; otherwise the first failing or false answer is returned as it stands.
        if (!up.ok() || !up.value) return up;
        auto v4 = defaultRouteThrough(AF_INET, n::routeTableNumber, index);
        if (!v4.ok() || !v4.value || !ipv6) return v4;
        return defaultRouteThrough(AF_INET6, n::routeTableNumber, index);
    }

    result<std::int64_t> latestHandshake(const char* name) override {
        // The daemon this host runs answers on its control socket; the kernel's WireGuard is
        // asked through its tool.
        if (!_name.empty() && _name == name) return userspaceHandshake(controlSocket(name));
        const auto shown = runTool(n::wgTool, {"show", name, "latest-handshakes"});
        if (!shown.ok()) return result<std::int64_t>::failure(shown.err);
        return parseHandshake(shown.value);
    }

    result<std::string> nft(const std::string& commands) override {
        return _nftables.run(commands);
    }

    dnsManager dns() override {
        if (isExecutable(n::resolvectlTool) && isSocket(n::resolvedSocket))
            return dnsManager::resolved;
        if (isExecutable(n::resolvconfTool)) return dnsManager::resolvconf;
        return dnsManager::none;
    }

    bool kernelIPv6() override { return ::access(n::ipv6ConfDir, F_OK) == 0; }

    bool linkIPv6(const char* name) override {
        std::ifstream flag(std::string(n::ipv6ConfDir) + "/" + name + "/disable_ipv6");
        char off = 0;
        // A missing or empty disable_ipv6 file gives false, as does any first character other than
        // '0'.
        return flag.get(off) && off == '0';
    }

    error startUserspace(const char* name) override {
        // Until a stale socket is gone, its presence would pass for the new daemon being ready.
        const std::string control = controlSocket(name);
        error cleared = clearStaleSocket(control);
        if (!cleared.empty()) return cleared;
        auto child = spawnProcess(n::wireguardGo, {"-f", name}, {});
        if (!child.ok()) return child.err;
        _daemon = std::move(child.value);
        _name = name;
        const auto deadline = std::chrono::steady_clock::now() + userspaceReadyLimit;
        while (!isSocket(control)) {
            // waitExit doubles as the poll delay: each round waits up to 10 ms for the child to
            // exit before looking for the socket again, which is why an exit is reported rather
            // than a timeout.
            if (_daemon.waitExit(readyPollInterval)) return "userspace wireguard exited";
            if (std::chrono::steady_clock::now() >= deadline) {
                endUserspace(name);
                return "userspace wireguard timeout";
            }
        }
        return {};
    }

    void endUserspace(const char* name) override {
        // Nothing is signalled unless this host started a daemon that still runs; that daemon
        // first gets 5 s to leave by itself, then SIGTERM, then SIGKILL.
        if (!_name.empty() && _daemon.running() && !_daemon.waitExit(userspaceExitLimit)) {
            _daemon.signal(SIGTERM);
            if (!_daemon.waitExit(userspaceExitLimit)) {
                _daemon.signal(SIGKILL);
                _daemon.waitExit(userspaceExitLimit);
            }
        }
        // This runs even when no daemon was started here, so a socket that a killed daemon left
        // behind is still removed; its error is dropped.
        clearStaleSocket(controlSocket(name));
        _name.clear();
    }

private:
    childProcess _daemon;
    std::string _name;
    nftablesSession _nftables;
};

} // namespace

error clearStaleSocket(const std::string& path) {
    if (!isSocket(path)) return {};
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return "socket path too long";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    uniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!probe) return errnoText("socket");
    // Only ECONNREFUSED shows that nothing listens; a successful connect, or any other error,
    // leaves the socket in place and reports it running.
    if (::connect(probe.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ||
        errno != ECONNREFUSED)
        return userspaceRunning;
    // ENOENT means the socket vanished between the probe and the unlink, which counts as cleared.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errnoText("socket remove");
    return {};
}

std::unique_ptr<linuxHost> systemHost() {
    return std::make_unique<systemLinuxHost>();
}

} // namespace vell

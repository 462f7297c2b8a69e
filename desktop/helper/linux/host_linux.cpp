#include "host_linux.h"

#include "names_linux.h"
#include "process_linux.h"

#include <csignal>
#include <thread>

#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {
namespace {

namespace n = linuxNames;
using namespace std::chrono_literals;

constexpr auto userspaceReadyLimit = 10s;
constexpr auto userspaceExitLimit = 5s;
constexpr auto readyPollInterval = 10ms;

bool isSocket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool isExecutable(const char* path) {
    return ::access(path, X_OK) == 0;
}

class systemLinuxHost final : public linuxHost {
public:
    result<std::string> run(const std::string& tool, const std::vector<std::string>& args,
                            std::string_view input) override {
        return runTool(tool, args, input);
    }

    bool linkExists(const char* name) override { return ::if_nametoindex(name) != 0; }

    dnsManager dns() override {
        if (isExecutable(n::resolvectlTool) && isSocket(n::resolvedSocket))
            return dnsManager::resolved;
        if (isExecutable(n::resolvconfTool)) return dnsManager::resolvconf;
        return dnsManager::none;
    }

    error startUserspace(const char* name) override {
        auto child = spawnProcess(n::wireguardGo, {"-f", name}, {});
        if (!child.ok()) return child.err;
        _daemon = std::move(child.value);
        const std::string control = std::string(n::userspaceSocketDir) + "/" + name + ".sock";
        const auto deadline = std::chrono::steady_clock::now() + userspaceReadyLimit;
        while (!isSocket(control)) {
            if (_daemon.waitExit(readyPollInterval)) return "userspace wireguard exited";
            if (std::chrono::steady_clock::now() >= deadline) {
                endUserspace();
                return "userspace wireguard timeout";
            }
        }
        return {};
    }

    void endUserspace() override {
        if (!_daemon.running()) return;
        if (_daemon.waitExit(userspaceExitLimit)) return;
        _daemon.signal(SIGTERM);
        if (_daemon.waitExit(userspaceExitLimit)) return;
        _daemon.signal(SIGKILL);
        _daemon.waitExit(userspaceExitLimit);
    }

private:
    childProcess _daemon;
};

} // namespace

std::unique_ptr<linuxHost> systemHost() {
    return std::make_unique<systemLinuxHost>();
}

} // namespace vell

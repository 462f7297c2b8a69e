#pragma once

#include "broker_linux.h"
#include "fd_linux.h"
#include "roles.h"

#include <csignal>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vell {

// Termination requests: blocked in every thread from the start and read through a signalfd.
sigset_t terminationSignals();

// The roles' view of Linux.
class linuxPlatform final : public platform {
public:
    linuxPlatform() = default;
    linuxPlatform(const linuxPlatform&) = delete;
    linuxPlatform& operator=(const linuxPlatform&) = delete;
    ~linuxPlatform() override;

    result<std::unique_ptr<engine>> newEngine() override;
    result<std::unique_ptr<connection>> transport(const std::vector<std::string>& args) override;
    void watchTermination(connection& c) override;
    void writeOutput(std::string_view bytes) override;

private:
    std::shared_ptr<socketConnection> _broker;
    std::thread _watcher;
    uniqueFd _wakeRead;
    uniqueFd _wakeWrite;
};

} // namespace vell

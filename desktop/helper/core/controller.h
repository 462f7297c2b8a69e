#pragma once

#include "clock.h"
#include "config.h"
#include "crypto.h"
#include "engine.h"
#include "protocol.h"
#include "result.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vell {

inline constexpr std::chrono::seconds handshakeFirstDeadline{35};
inline constexpr std::chrono::seconds handshakeRenewDeadline{215};
inline constexpr std::int64_t handshakeMaxAgeSeconds = 180;
inline constexpr std::int64_t handshakeMaxAheadSeconds = 5;

// Holds the tunnel's status and runs every request and monitor tick under one lock.
class controller {
public:
    controller(engine& e, const helperClock& clock, const x25519& crypto)
        : engine_(e), clock_(clock), crypto_(crypto) {}

    response handle(const std::string& operation, const std::optional<peerConfig>& config);
    void poll(instant now);
    // The caller holds mutex().
    error stopLocked();
    std::mutex& mutex() { return mu_; }

private:
    std::mutex mu_;
    engine& engine_;
    const helperClock& clock_;
    const x25519& crypto_;
    status state_;
    instant started_{};
    std::optional<std::chrono::steady_clock::time_point> lastOK_;
    std::int64_t lastHS_ = 0;
};

} // namespace vell

/*
 * Declares the controller, which answers requests through handle and is ticked through poll, plus
 * handshake limits in seconds. Its mutex is exposed so serve can hold it while calling stopLocked
 * before and after the request loop.
 */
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
        : _engine(e), _clock(clock), _crypto(crypto) {}

    response handle(const std::string& operation, const std::optional<peerConfig>& config);
    void poll(instant now);
    // The caller holds mutex().
    error stopLocked();
    std::mutex& mutex() { return _mu; }

private:
    std::mutex _mu;
    // Held by reference, so the engine, clock and crypto must outlive the controller.
    engine& _engine;
    const helperClock& _clock;
    const x25519& _crypto;
    status _state;
    instant _started{};
    std::optional<std::chrono::steady_clock::time_point> _lastOK;
    std::int64_t _lastHS = 0;
};

} // namespace vell

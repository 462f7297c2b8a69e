#pragma once

#include "config.h"
#include "engine.h"
#include "stream.h"
#include "texts.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace vell {

struct status {
    std::string Phase = texts::phaseDisconnected;
    std::string EndpointID;
    std::int64_t HandshakeAt = 0; // milliseconds since the Unix epoch; 0 is none
    std::string Message;

    bool operator==(const status&) const = default;
};

struct response {
    bool OK = false;
    status Status;

    bool operator==(const response&) const = default;
};

// Compact ASCII JSON with the keys in protocol order and empty fields left out; no line feed.
std::string encodeResponse(const response& r);

// A moment on both clocks: freshness is judged on wall time, deadlines on monotonic time.
struct instant {
    std::chrono::system_clock::time_point wall;
    std::chrono::steady_clock::time_point mono;
};

class helperClock {
public:
    virtual ~helperClock() = default;
    virtual instant now() const = 0;
};

const helperClock& systemClock();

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

inline constexpr std::size_t lineBufferStart = 4096;
inline constexpr std::size_t lineBufferMax = 16384;

namespace serveErrors {
inline constexpr const char* connectionClosed = "connection closed";
inline constexpr const char* cleanupFailed = "previous tunnel cleanup failed";
inline constexpr const char* lineTooLong = "line too long";
} // namespace serveErrors

struct serveOptions {
    const helperClock* clock = &systemClock();
    const x25519* crypto = &systemX25519();
    std::chrono::milliseconds tick{1000};
};

// The broker's request loop. Every way out stops the tunnel and closes the engine.
error serve(byteReader& reader, byteWriter& writer, engine& e, const serveOptions& options = {});

} // namespace vell

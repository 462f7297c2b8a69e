#pragma once

#include "clock.h"
#include "crypto.h"
#include "engine.h"
#include "result.h"
#include "stream.h"

#include <chrono>
#include <cstddef>

namespace vell {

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

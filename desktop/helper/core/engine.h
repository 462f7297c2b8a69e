#pragma once

#include "config.h"
#include "result.h"

#include <cstdint>

namespace vell {

// The only part of the helper that changes the system. Not safe for concurrent use: the
// controller calls it under its lock, the cleanup mode from its one thread.
class engine {
public:
    virtual ~engine() = default;
    // Releases the one-broker-per-machine lock; a second call does nothing.
    virtual void close() = 0;
    // Latest handshake in Unix seconds; 0 before the first.
    virtual result<std::int64_t> handshake() = 0;
    virtual error start(const peerConfig& config) = 0;
    // Succeeds when there is nothing to stop.
    virtual error stop() = 0;
};

} // namespace vell

#pragma once

#include "texts.h"

#include <cstdint>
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

} // namespace vell

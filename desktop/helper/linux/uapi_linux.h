#pragma once

#include "result.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace vell {

inline constexpr std::chrono::milliseconds uapiTimeLimit{2000};

// The latest handshake in Unix seconds, asked of a userspace WireGuard on its control socket:
// no process is started.
result<std::int64_t> userspaceHandshake(const std::string& socketPath);

} // namespace vell

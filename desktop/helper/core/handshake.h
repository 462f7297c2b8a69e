#pragma once

#include "result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vell {

// The latest handshake in Unix seconds from `wg show NAME latest-handshakes`: exactly one peer,
// its key and its time.
result<std::int64_t> parseHandshake(std::string_view output);

// The largest answer to a userspace WireGuard's "get=1" that is read; one peer's is far smaller.
inline constexpr std::size_t uapiAnswerMax = std::size_t{64} * 1024;

// The latest handshake in Unix seconds from a userspace WireGuard's answer to "get=1" (lines of
// key=value, the device's first, then one group per peer, closed by "errno=0" and an empty
// line): exactly one peer, its last_handshake_time_sec.
result<std::int64_t> parseUapiHandshake(std::string_view answer);

} // namespace vell

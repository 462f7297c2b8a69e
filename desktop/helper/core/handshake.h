#pragma once

#include "result.h"

#include <cstdint>
#include <string_view>

namespace vell {

// The latest handshake in Unix seconds from `wg show NAME latest-handshakes`: exactly one peer,
// its key and its time.
result<std::int64_t> parseHandshake(std::string_view output);

} // namespace vell

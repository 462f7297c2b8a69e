#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// Standard alphabet (RFC 4648 section 4), padding required, unused bits of the last group zero,
// nothing else: no white space, no line breaks, no URL-safe letters.
std::optional<std::vector<std::uint8_t>> decodeBase64Strict(std::string_view text);
std::string encodeBase64(const std::uint8_t* data, std::size_t size);

} // namespace vell

#include "handshake.h"

#include "engine.h"

#include <charconv>
#include <vector>

namespace vell {
namespace {

// The C locale's white space, whatever the process's locale.
bool space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

result<std::int64_t> parseHandshake(std::string_view output) {
    using out = result<std::int64_t>;
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < output.size()) {
        while (i < output.size() && space(output[i]))
            ++i;
        const std::size_t begin = i;
        while (i < output.size() && !space(output[i]))
            ++i;
        if (i > begin) fields.push_back(output.substr(begin, i - begin));
    }
    if (fields.size() != 2) return out::failure(engineErrors::missingPeer);
    const std::string_view time = fields[1];
    out parsed;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), parsed.value);
    if (ec != std::errc{} || end != time.data() + time.size())
        return out::failure(engineErrors::badHandshake);
    return parsed;
}

} // namespace vell

/*
 * Reads the latest handshake time from two kinds of output. One is the `wg show` text, split on
 * white space. The other is a userspace WireGuard's key=value answer, checked line by line. Both
 * require exactly one peer and a time that parses to its last byte.
 */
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
        // "KEY\t42\n" splits into the two fields KEY and 42.
        if (i > begin) fields.push_back(output.substr(begin, i - begin));
    }
    // No output, or more than one peer, gives a field count other than two.
    if (fields.size() != 2) return out::failure(engineErrors::missingPeer);
    const std::string_view time = fields[1];
    out parsed;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), parsed.value);
    // The end check rejects trailing bytes such as "42x"; a number too large fails with
    // result_out_of_range.
    if (ec != std::errc{} || end != time.data() + time.size())
        return out::failure(engineErrors::badHandshake);
    return parsed;
}

result<std::int64_t> parseUapiHandshake(std::string_view answer) {
    using out = result<std::int64_t>;
    if (answer.size() > uapiAnswerMax || !answer.ends_with("\n\n"))
        return out::failure(engineErrors::badUapiAnswer);
    int peers = 0;
    bool timeSeen = false;
    bool errnoSeen = false;
    std::string_view time;
    // Drops one LF of the closing blank line so every remaining line ends in LF: "errno=0\n\n"
    // becomes the single line errno=0.
    answer.remove_suffix(1);
    while (!answer.empty()) {
        const std::size_t lf = answer.find('\n');
        const std::string_view line = answer.substr(0, lf);
        answer.remove_prefix(lf + 1);
        const std::size_t eq = line.find('=');
        // Rejects any empty line, any line with no key, and any line after errno.
        if (eq == std::string_view::npos || eq == 0 || errnoSeen)
            return out::failure(engineErrors::badUapiAnswer);
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "public_key") {
            ++peers;
        } else if (key == "last_handshake_time_sec") {
            // A time before the first public_key, after a second one, or given twice is refused
            // here; a second peer that comes after the time is caught below.
            if (peers != 1 || timeSeen) return out::failure(engineErrors::missingPeer);
            timeSeen = true;
            time = value;
        } else if (key == "errno") {
            if (value != "0") return out::failure(engineErrors::badUapiAnswer);
            errnoSeen = true;
        }
    }
    if (!errnoSeen) return out::failure(engineErrors::badUapiAnswer);
    if (peers != 1 || !timeSeen) return out::failure(engineErrors::missingPeer);
    out parsed;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), parsed.value);
    if (ec != std::errc{} || end != time.data() + time.size() || parsed.value < 0)
        return out::failure(engineErrors::badHandshake);
    return parsed;
}

} // namespace vell

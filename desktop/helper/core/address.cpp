/*
 * Turns IPv4, IPv6, prefix and address-with-port texts into a fixed 16-byte address and tests
 * whether a prefix contains an address. The local helpers are shared: parseIPv4Into serves both
 * plain IPv4 and the dotted tail of an IPv6 text, and parseDecimal serves octets and prefix
 * lengths. parsePrefix takes its length limit from the family of the parsed address, and
 * parseAddrPort picks the family by brackets. Each parser returns an empty optional at the first
 * character it cannot place and never accepts a prefix of its input.
 */
#include "address.h"

#include <algorithm>
#include <cstddef>

namespace vell {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts either letter case and returns -1 for any other character, which the caller treats as a
// failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal number without leading zeros, at most `max`.
std::optional<unsigned> parseDecimal(std::string_view text, unsigned max) {
    // Refusing more than ten digits before the loop keeps value far below the limit of unsigned
    // long long; "0" passes, while "00" and "01" are refused.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return {};
    unsigned long long value = 0;
    for (char c : text) {
        if (!isDigit(c)) return {};
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > max) return {};
    return static_cast<unsigned>(value);
}

// Each of the first three octets must end at a dot and the fourth must contain none; for "1.2.3"
// the third octet finds no dot and fails, and for "1.2.3.4.5" the fourth still finds one and
// fails.
bool parseIPv4Into(std::string_view text, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i == 3;
        if (last != (dot == std::string_view::npos)) return false;
        // For the last octet dot is npos, so substr takes the whole rest; an empty octet such as
        // the one in "1..2.3" fails inside parseDecimal.
        const auto octet = parseDecimal(text.substr(0, dot), 255);
        if (!octet) return false;
        out[i] = static_cast<std::uint8_t>(*octet);
        if (!last) text.remove_prefix(dot + 1);
    }
    return true;
}

} // namespace

std::optional<ipAddress> parseIPv4(std::string_view text) {
    ipAddress a;
    // Only the first four bytes are filled; the other twelve stay zero and v6 stays false.
    if (!parseIPv4Into(text, a.bytes.data())) return {};
    return a;
}

std::optional<ipAddress> parseIPv6(std::string_view text) {
    ipAddress a;
    a.v6 = true;
    std::array<std::uint16_t, 8> groups{};
    int count = 0;
    int gap = -1; // index of the group where "::" stands

    // A leading "::" puts the gap before group 0; any other empty first field, such as ":1::",
    // fails in the length check below.
    if (text.starts_with("::")) {
        gap = 0;
        text.remove_prefix(2);
    }
    while (!text.empty()) {
        if (count == 8) return {};
        // An IPv4 tail fills the last two groups.
        const std::size_t colon = text.find(':');
        const std::string_view field = text.substr(0, colon);
        // Only the last field may hold a dot; a dotted field followed by a colon goes down the hex
        // path and fails on the '.'.
        if (colon == std::string_view::npos && field.find('.') != std::string_view::npos) {
            // The tail needs two free groups, so at most six may come before it.
            if (count > 6) return {};
            std::uint8_t v4[4];
            if (!parseIPv4Into(field, v4)) return {};
            groups[static_cast<std::size_t>(count++)] =
                static_cast<std::uint16_t>(v4[0] << 8 | v4[1]);
            groups[static_cast<std::size_t>(count++)] =
                static_cast<std::uint16_t>(v4[2] << 8 | v4[3]);
            text = {};
            break;
        }
        // At most four hex digits, so value always fits in 16 bits.
        if (field.empty() || field.size() > 4) return {};
        unsigned value = 0;
        for (char c : field) {
            const int h = hexValue(c);
            if (h < 0) return {};
            value = value << 4 | static_cast<unsigned>(h);
        }
        groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(value);
        if (colon == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(colon + 1);
        // A colon right after the one just consumed is "::"; gap records how many groups stand
        // before it, and a second "::" is refused.
        if (text.starts_with(':')) {
            if (gap >= 0) return {};
            gap = count;
            text.remove_prefix(1);
        } else if (text.empty()) {
            return {}; // a single trailing colon
        }
    }

    // Without "::" exactly eight groups are needed.
    if (gap < 0 && count != 8) return {};
    if (gap >= 0 && count == 8) return {}; // "::" must stand for at least one group
    std::array<std::uint16_t, 8> full{};
    if (gap < 0) {
        full = groups;
    } else {
        // The groups after the gap go to the end.
        std::copy(groups.begin(), groups.begin() + gap, full.begin());
        // For "1::2" the groups are [1, 2] with gap 1 and count 2, so 1 goes to full[0], 2 goes to
        // full[7] and the groups between stay zero.
        std::copy(groups.begin() + gap, groups.begin() + count, full.end() - (count - gap));
    }
    for (std::size_t i = 0; i < 8; ++i) {
        // Each group is stored high byte first.
        a.bytes[2 * i] = static_cast<std::uint8_t>(full[i] >> 8);
        a.bytes[2 * i + 1] = static_cast<std::uint8_t>(full[i] & 0xff);
    }
    return a;
}

std::optional<ipAddress> parseAddress(std::string_view text) {
    // Any colon selects IPv6, so an IPv4 text with a port appended is refused here.
    if (text.find(':') != std::string_view::npos) return parseIPv6(text);
    return parseIPv4(text);
}

std::optional<ipPrefix> parsePrefix(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return {};
    const auto address = parseAddress(text.substr(0, slash));
    if (!address) return {};
    const auto bits = parseDecimal(text.substr(slash + 1), address->v6 ? 128 : 32);
    if (!bits) return {};
    return ipPrefix{*address, static_cast<int>(*bits)};
}

std::optional<addrPort> parseAddrPort(std::string_view text) {
    // The last colon separates the port, so the colons of a bracketed IPv6 host stay in host.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return {};
    std::optional<ipAddress> address;
    const std::string_view host = text.substr(0, colon);
    if (host.starts_with('[')) {
        // Only a bracketed host is read as IPv6; "[]" gives an empty inner text, which parseIPv6
        // refuses because it has no groups.
        if (!host.ends_with(']')) return {};
        address = parseIPv6(host.substr(1, host.size() - 2));
    } else {
        address = parseIPv4(host);
    }
    if (!address) return {};
    const std::string_view portText = text.substr(colon + 1);
    // Five digits keep the sum below 100000 before the range check; unlike parseDecimal, leading
    // zeros and port 0 pass here.
    if (portText.empty() || portText.size() > 5) return {};
    unsigned port = 0;
    for (char c : portText) {
        if (!isDigit(c)) return {};
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port > 65535) return {};
    return addrPort{*address, static_cast<std::uint16_t>(port)};
}

// Different families never match; whole bytes are compared in full and the last partial byte only
// in its top bits, so 10 bits use masks 0xff and then 0xc0, and 0 bits match every address of the
// family.
bool contains(const ipPrefix& prefix, const ipAddress& address) {
    if (prefix.address.v6 != address.v6) return false;
    int bits = prefix.bits;
    for (std::size_t i = 0; bits > 0; ++i, bits -= 8) {
        const unsigned mask = bits >= 8 ? 0xffu : (0xffu << (8 - bits)) & 0xffu;
        if ((prefix.address.bytes[i] & mask) != (address.bytes[i] & mask)) return false;
    }
    return true;
}

} // namespace vell

/*
 * Strict base64 for the standard alphabet: decoding reads four characters at a time into a 24-bit
 * group, and encoding writes four characters for every three bytes. Padding is taken only in the
 * last group and padded bits must be zero, so each byte sequence has a single accepted text.
 */
#include "base64.h"

namespace vell {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64Strict(std::string_view text) {
    // The length must be a multiple of four; an empty text decodes to an empty vector.
    if (text.size() % 4 != 0) return {};
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        int pad = 0;
        // A '=' anywhere outside the last one or two places of the final group fails, because
        // sextet has no value for it.
        if (lastGroup && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        unsigned group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int v = 0;
            // Padded places add zero sextets, so the group keeps its 24-bit layout.
            if (j < 4 - static_cast<std::size_t>(pad)) {
                v = sextet(text[i + j]);
                if (v < 0) return {};
            }
            group = group << 6 | static_cast<unsigned>(v);
        }
        // Padding hides bits that must be zero, or the text is not the canonical form.
        if ((pad == 1 && (group & 0xffu) != 0) || (pad == 2 && (group & 0xffffu) != 0)) return {};
        // "TQ==" has pad 2 and yields one byte, and a group with pad 1 yields two.
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(group >> 8 & 0xffu));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(group & 0xffu));
    }
    return out;
}

std::string encodeBase64(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Four characters for every started three bytes, so 32 bytes encode to 44 characters.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        // n is the number of bytes left for this group, from 1 to 3.
        const std::size_t n = size - i < 3 ? size - i : 3;
        unsigned group = static_cast<unsigned>(data[i]) << 16;
        if (n > 1) group |= static_cast<unsigned>(data[i + 1]) << 8;
        if (n > 2) group |= data[i + 2];
        out.push_back(alphabet[group >> 18 & 63u]);
        out.push_back(alphabet[group >> 12 & 63u]);
        // A final group of one byte ends in "==", a group of two bytes in a single "=".
        out.push_back(n > 1 ? alphabet[group >> 6 & 63u] : '=');
        out.push_back(n > 2 ? alphabet[group & 63u] : '=');
    }
    return out;
}

} // namespace vell

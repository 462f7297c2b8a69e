#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vell {

using keyBytes32 = std::array<std::uint8_t, 32>;

// The platform's X25519 (RFC 7748): libsodium on Linux, CNG on Windows.
class x25519 {
public:
    virtual ~x25519() = default;
    // True when the platform accepts the bytes as a private key and derives its public key.
    virtual bool acceptsPrivateKey(const keyBytes32& key) const = 0;
};

// The platform's implementation; lives for the whole process.
const x25519& systemX25519();

// Overwrites memory that held a secret, in a way the compiler may not drop.
void wipe(void* data, std::size_t size);

inline void wipe(std::string& text) {
    // Bytes past the end can still hold an earlier, longer content.
    text.resize(text.capacity());
    wipe(text.data(), text.size());
    text.clear();
}

// Joins the pieces in one exact allocation: a growing buffer would leave copies of a key
// it holds in freed memory.
inline std::string joinExact(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (auto piece : pieces)
        size += piece.size();
    std::string out;
    out.reserve(size);
    for (auto piece : pieces)
        out += piece;
    return out;
}

} // namespace vell

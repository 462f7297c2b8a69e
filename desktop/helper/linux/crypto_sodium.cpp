/*
 * Backs key checking and memory wiping with libsodium; systemX25519 hands out one instance, built
 * on first use, whose checks refuse every key when libsodium failed to initialise.
 */
#include "crypto.h"

#include <sodium.h>

namespace vell {
namespace {

class sodiumX25519 final : public x25519 {
public:
    sodiumX25519() : _ready(sodium_init() >= 0) {}

    bool acceptsPrivateKey(const keyBytes32& key) const override {
        if (!_ready) return false;
        keyBytes32 pub{};
        // A key whose derived public key comes out all zeros is refused too, and the derived key
        // is zeroed before returning either way.
        const bool derived = crypto_scalarmult_curve25519_base(pub.data(), key.data()) == 0 &&
                             sodium_is_zero(pub.data(), pub.size()) == 0;
        sodium_memzero(pub.data(), pub.size());
        return derived;
    }

private:
    bool _ready;
};

} // namespace

const x25519& systemX25519() {
    static const sodiumX25519 instance;
    return instance;
}

void wipe(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

} // namespace vell

/*
 * Tests the CNG-based helpers: randomBytes, wipe, derivePublicKey against a published key pair,
 * and systemX25519's refusal of private keys when the curve is missing. The two curve tests skip
 * each other's case, so a system with curve25519 runs the first test and a system without it runs
 * the second.
 */
#include "config.h"
#include "crypto_bcrypt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vell {
namespace {

// Reads two hex digits per byte, so it needs at least 64 digits for the 32 bytes.
keyBytes32 fromHex(const char* hex) {
    keyBytes32 out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return out;
}

TEST(Random, GivesFreshBytesEachTime) {
    keyBytes32 a{}, b{};
    // An empty error string means success. Two equal 32-byte draws count as a failure.
    ASSERT_EQ(randomBytes(a.data(), a.size()), "");
    ASSERT_EQ(randomBytes(b.data(), b.size()), "");
    EXPECT_NE(a, b);
}

TEST(Wipe, ClearsTextIncludingItsSpareCapacity) {
    std::string secret = "a private key that is long enough to live on the heap";
    // resize(5) keeps the heap block of the longer text. The check reads every byte up to
    // capacity, so the cut-off tail must be zeroed too, not just the size set to zero.
    secret.resize(5);
    wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_TRUE(std::all_of(secret.data(), secret.data() + secret.capacity(),
                            [](char c) { return c == 0; }));
}

// RFC 7748 section 6.1, Alice's key pair.
TEST(Curve25519, DerivesTheRfc7748PublicKey_UntestedUnderWine) {
    const auto priv = fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const auto pub = fromHex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    // When the curve is unavailable the test skips, since there is no result to compare.
    auto derived = derivePublicKey(priv);
    if (derived.err == curveUnavailable)
        GTEST_SKIP()
            << "curve25519 in CNG is not implemented by Wine; this runs on real Windows only";
    ASSERT_TRUE(derived.ok()) << derived.err;
    EXPECT_EQ(derived.value, pub);
}

TEST(Curve25519, NoKeyIsAcceptedWhenTheCurveIsMissing) {
    auto key = keyBytes("yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=");
    ASSERT_TRUE(key.ok());
    // Runs only where derivePublicKey reports curveUnavailable; there a well-formed key must still
    // be refused.
    if (derivePublicKey(key.value).err != curveUnavailable)
        GTEST_SKIP() << "this system's CNG has curve25519";
    EXPECT_FALSE(systemX25519().acceptsPrivateKey(key.value));
}

} // namespace
} // namespace vell

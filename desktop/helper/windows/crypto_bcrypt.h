#pragma once

#include "crypto.h"
#include "result.h"

#include <cstddef>

namespace vell {

// Bytes from the system's preferred cryptographically secure generator.
error randomBytes(void* out, std::size_t size);

// The X25519 public key of a private key through CNG's curve25519, both in the RFC 7748 byte
// order.
result<keyBytes32> derivePublicKey(const keyBytes32& privateKey);

inline constexpr const char* curveUnavailable = "curve25519 unavailable";

} // namespace vell

/*
 * Uses Windows CNG for random bytes and X25519 public-key derivation. One curve25519 ECDH provider
 * is opened on first use and kept for the life of the process. derivePublicKey puts the private
 * scalar into a private key blob, lets CNG compute the public point on import, and exports the
 * public blob to read its x coordinate. The x25519 object accepts a private key only when that
 * derivation succeeds and gives a nonzero key.
 */
#include "crypto_bcrypt.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <climits>

// Newer than the mingw-w64 headers.
#ifndef BCRYPT_ECDH_ALGORITHM
#define BCRYPT_ECDH_ALGORITHM L"ECDH"
#endif
#ifndef BCRYPT_ECC_CURVE_NAME
#define BCRYPT_ECC_CURVE_NAME L"ECCCurveName"
#endif
#ifndef BCRYPT_ECC_CURVE_25519
#define BCRYPT_ECC_CURVE_25519 L"curve25519"
#endif

namespace vell {
namespace {

constexpr ULONG keySize = 32;

// NTSTATUS values below zero are errors; zero and positive informational codes count as success.
bool succeeded(NTSTATUS status) {
    return status >= 0;
}

class algorithm {
public:
    // A failure to open the provider or to select the curve leaves the handle null, which
    // derivePublicKey checks before use; the curve name's byte length includes its terminating
    // null.
    algorithm() {
        if (!succeeded(BCryptOpenAlgorithmProvider(&_h, BCRYPT_ECDH_ALGORITHM, nullptr, 0))) {
            _h = nullptr;
            return;
        }
        auto* curve = const_cast<wchar_t*>(BCRYPT_ECC_CURVE_25519);
        const auto bytes = static_cast<ULONG>((wcslen(curve) + 1) * sizeof(wchar_t));
        if (!succeeded(BCryptSetProperty(_h, BCRYPT_ECC_CURVE_NAME, reinterpret_cast<PUCHAR>(curve),
                                         bytes, 0))) {
            BCryptCloseAlgorithmProvider(_h, 0);
            _h = nullptr;
        }
    }
    algorithm(const algorithm&) = delete;
    algorithm& operator=(const algorithm&) = delete;
    ~algorithm() {
        if (_h) BCryptCloseAlgorithmProvider(_h, 0);
    }

    BCRYPT_ALG_HANDLE get() const { return _h; }

private:
    BCRYPT_ALG_HANDLE _h = nullptr;
};

// The provider is opened once; CNG algorithm handles may be shared between threads.
const algorithm& curve25519() {
    static const algorithm instance;
    return instance;
}

class keyHandle {
public:
    keyHandle() = default;
    keyHandle(const keyHandle&) = delete;
    keyHandle& operator=(const keyHandle&) = delete;
    ~keyHandle() {
        if (_h) BCryptDestroyKey(_h);
    }
    BCRYPT_KEY_HANDLE* out() { return &_h; }
    BCRYPT_KEY_HANDLE get() const { return _h; }

private:
    BCRYPT_KEY_HANDLE _h = nullptr;
};

// Header, then the public point (left zero: CNG derives it) and the private scalar.
struct privateBlob {
    // A cbKey of 32 tells CNG that each of x, y and d is 32 bytes, so the blob is the header
    // followed by 96 bytes.
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDH_PRIVATE_GENERIC_MAGIC, keySize};
    std::array<UCHAR, keySize> x{};
    std::array<UCHAR, keySize> y{};
    std::array<UCHAR, keySize> d{};
};

struct publicBlob {
    BCRYPT_ECCKEY_BLOB header{};
    std::array<UCHAR, keySize> x{};
    std::array<UCHAR, keySize> y{};
};

class cngX25519 final : public x25519 {
public:
    // An all-zero public key counts as a failed derivation; the derived key is wiped before
    // returning.
    bool acceptsPrivateKey(const keyBytes32& key) const override {
        auto pub = derivePublicKey(key);
        const bool derived = pub.ok() && std::any_of(pub.value.begin(), pub.value.end(),
                                                     [](std::uint8_t b) { return b != 0; });
        wipe(pub.value.data(), pub.value.size());
        return derived;
    }
};

} // namespace

error randomBytes(void* out, std::size_t size) {
    // BCryptGenRandom takes a ULONG length, so larger requests are refused instead of truncated.
    if (size > ULONG_MAX) return "random request too large";
    const NTSTATUS status =
        BCryptGenRandom(nullptr, static_cast<PUCHAR>(out), static_cast<ULONG>(size),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return succeeded(status) ? error{} : "random source failed";
}

result<keyBytes32> derivePublicKey(const keyBytes32& privateKey) {
    using out = result<keyBytes32>;
    const algorithm& alg = curve25519();
    if (!alg.get()) return out::failure(curveUnavailable);

    privateBlob blob;
    std::copy(privateKey.begin(), privateKey.end(), blob.d.begin());
    keyHandle key;
    const NTSTATUS imported =
        BCryptImportKeyPair(alg.get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, key.out(),
                            reinterpret_cast<PUCHAR>(&blob), sizeof blob, 0);
    // The blob holding the private scalar is wiped before the import result is checked, so it is
    // cleared on both paths.
    wipe(&blob, sizeof blob);
    if (!succeeded(imported)) return out::failure("invalid private key");

    publicBlob pub;
    ULONG size = 0;
    // The export must fill exactly the public blob with 32-byte coordinates; only x is copied out
    // as the 32-byte public key.
    if (!succeeded(BCryptExportKey(key.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB,
                                   reinterpret_cast<PUCHAR>(&pub), sizeof pub, &size, 0)) ||
        size != sizeof pub || pub.header.cbKey != keySize)
        return out::failure("public key export failed");
    out derived;
    std::copy(pub.x.begin(), pub.x.end(), derived.value.begin());
    return derived;
}

const x25519& systemX25519() {
    static const cngX25519 instance;
    return instance;
}

void wipe(void* data, std::size_t size) {
    SecureZeroMemory(data, size);
}

} // namespace vell

/*
 * Keeps the device's X25519 private key as 44-character Base64 in the secure store and derives the
 * public key from it with libsodium. Raw key bytes live only in self-wiping KeyBytes, and
 * intermediate texts are wiped once used. privateKey makes a key on first call through a shared
 * step. It then decodes the stored text only to prove it is a key before returning it. publicKey
 * and rotate build on privateKey.
 */
#include "desktop_vault.h"

#include "errors.h"

#include "security/wipe.h"
#include <QByteArray>
#include <QCoroFuture>
#include <QScopeGuard>

#include <sodium.h>

#include <array>

namespace vell {

namespace {

constexpr std::size_t kKeySize = crypto_scalarmult_curve25519_BYTES;
// The scalar and the point are both 32 bytes, so one buffer size serves private and public keys.
static_assert(kKeySize == 32 && crypto_scalarmult_curve25519_SCALARBYTES == kKeySize);
// 32 bytes in padded Base64 take ceil(32/3)*4 = 44 characters.
constexpr qsizetype kTextSize = 44;

const QString kKeyUnavailable = QStringLiteral("Secure device key is unavailable");

// Raw key bytes that wipe themselves, whichever way the scope ends.
struct KeyBytes {
    std::array<unsigned char, kKeySize> bytes{};
    KeyBytes() = default;
    KeyBytes(const KeyBytes&) = delete;
    KeyBytes& operator=(const KeyBytes&) = delete;
    ~KeyBytes() { sodium_memzero(bytes.data(), bytes.size()); }
};

void requireSodium() {
    // sodium_init runs once per process and its result is kept, so a failed start fails every
    // later construction too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw StateError(QStringLiteral("libsodium could not start"));
}

QString encode(const KeyBytes& key) {
    // fromRawData wraps the key bytes without copying them; only the Base64 result needs wiping.
    QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(key.bytes.data()),
                                              static_cast<qsizetype>(key.bytes.size()))
                          .toBase64();
    const QString result = QString::fromLatin1(text);
    wipe(text);
    return result;
}

// Only the padded 44-character text of exactly 32 bytes counts as a key: the form the helper's
// key check accepts.
void decode(const QString& text, KeyBytes& key) {
    QByteArray latin = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    wipe(latin);
    if (!decoded) throw FormatError(QStringLiteral("stored device key is not Base64"));
    QByteArray& bytes = decoded.decoded;
    // The length check refuses texts that decode to 32 bytes but are written in any other form
    // than the 44-character one.
    const bool fits = text.size() == kTextSize && bytes.size() == qsizetype(kKeySize);
    // Bytes are copied only when they fit, so a refused text leaves key zeroed.
    if (fits) std::copy(bytes.cbegin(), bytes.cend(), key.bytes.begin());
    wipe(bytes);
    if (!fits) throw FormatError(kKeyUnavailable);
}

} // namespace

DesktopKeyVault::DesktopKeyVault(SecureStore& secrets) : _secrets(secrets) {
    requireSodium();
}

QCoro::Task<QString> DesktopKeyVault::privateKey() {
    // Joins a generation already under way before reading the store.
    co_await _pending.join();
    std::optional<QString> stored = co_await _secrets.read(secure_entries::wireguard);
    if (!stored) {
        co_await _pending.run([this] { return _generate(); });
        // Reads back from the store rather than using the generated text, so the returned key is
        // what the store holds.
        stored = co_await _secrets.read(secure_entries::wireguard);
    }
    if (!stored) throw FormatError(kKeyUnavailable);
    // A text that is no key may still be most of one.
    auto wiped = qScopeGuard([&stored] { wipe(*stored); });
    KeyBytes check;
    decode(*stored, check);
    wiped.dismiss();
    co_return *std::move(stored);
}

QCoro::Task<QString> DesktopKeyVault::publicKey() {
    KeyBytes key;
    {
        QString secret = co_await privateKey();
        const auto wiped = qScopeGuard([&secret] { wipe(secret); });
        decode(secret, key);
    }
    KeyBytes point;
    // A nonzero result means the derived point is unusable, which is reported like an absent key.
    if (crypto_scalarmult_curve25519_base(point.bytes.data(), key.bytes.data()) != 0)
        throw FormatError(kKeyUnavailable);
    co_return encode(point);
}

QCoro::Task<QString> DesktopKeyVault::rotate() {
    // Writes a new key directly, without the shared step; publicKey then reads it back through
    // privateKey.
    co_await _generate();
    co_return co_await publicKey();
}

QCoro::Task<> DesktopKeyVault::clear() {
    // Key first, then session; if the first removal throws, the session entry stays.
    co_await _secrets.remove(secure_entries::wireguard);
    co_await _secrets.remove(secure_entries::session);
}

QCoro::Task<> DesktopKeyVault::_generate() {
    QString text;
    {
        KeyBytes key;
        randombytes_buf(key.bytes.data(), key.bytes.size());
        // RFC 7748 clamping, stored as such so that the helper's key check accepts it.
        key.bytes.front() &= 0xF8;
        key.bytes.back() &= 0x7F;
        key.bytes.back() |= 0x40;
        text = encode(key);
    }
    co_await _secrets.write(secure_entries::wireguard, text);
}

} // namespace vell

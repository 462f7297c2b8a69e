/*
 * Tests the desktop key vault over an in-memory secure store: the device key made on first use,
 * stored as Base64 and clamped, its public key, rotation, clearing, damaged entries and store
 * failures. test::run drives each returned task to its end, and failureOf yields the message of
 * the expected error type. SlowSecureStore puts a timer wait before each read and write, so that
 * tasks started together all wait before any of them reaches the store.
 */
#include "errors.h"
#include "security/desktop_vault.h"

#include "memory_secure_store.h"
#include "run_task.h"

#include <QByteArray>
#include <QCoroTimer>
#include <gtest/gtest.h>

using namespace vell;
using test::failureOf;

namespace {

// Decodes a stored entry into raw bytes so the tests can check its size and its bits.
QByteArray bytesOf(const QString& base64) {
    return QByteArray::fromBase64(base64.toLatin1());
}

// Every operation waits for the event loop first, so concurrent callers interleave as they do
// against the system store.
class SlowSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The write is counted before the inner store can refuse it.
        ++writes;
        co_await inner.write(key, value);
    }
    // Removal neither waits nor is counted.
    QCoro::Task<> remove(QString key) override { co_await inner.remove(key); }

    test::MemorySecureStore inner;
    int writes = 0;
};

} // namespace

TEST(DesktopKeyVault, FirstUseMakesOneClampedKeyAndKeepsIt) {
    test::MemorySecureStore store;
    DesktopKeyVault vault(store);
    const QString publicKey = test::run(vault.publicKey());
    ASSERT_TRUE(store.entries.contains(secure_entries::wireguard));
    const QString stored = store.entries.value(secure_entries::wireguard);
    // 32 key bytes in Base64 make 11 groups of four characters, 44 in all with one '=' of padding.
    EXPECT_EQ(stored.size(), 44);
    EXPECT_EQ(publicKey.size(), 44);
    EXPECT_EQ(test::run(vault.publicKey()), publicKey);
    EXPECT_EQ(test::run(vault.privateKey()), stored);
    EXPECT_EQ(store.entries.size(), 1);

    // Every key made, first or rotated, is stored clamped.
    for (int round = 0; round < 16; ++round) {
        const QByteArray key = bytesOf(store.entries.value(secure_entries::wireguard));
        ASSERT_EQ(key.size(), 32);
        // X25519 clamping: in the first byte the low three bits are clear, and in the last byte
        // the top bit is clear and the next one is set.
        EXPECT_EQ(key.front() & 0x07, 0);
        EXPECT_EQ(key.back() & 0xC0, 0x40);
        // The loop checks the key made on first use and then each rotated key, 16 in all.
        test::run(vault.rotate());
    }
}

TEST(DesktopKeyVault, PublicKeyIsStandardX25519) {
    // RFC 7748, section 6.1: Alice's private key (not clamped; X25519 clamps it) and public key.
    test::MemorySecureStore store;
    store.entries.insert(
        secure_entries::wireguard,
        QByteArray::fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a")
            .toBase64());
    DesktopKeyVault vault(store);
    // Compared as hex, so that a mismatch shows the bytes that differ.
    EXPECT_EQ(bytesOf(test::run(vault.publicKey())).toHex(),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
}

TEST(DesktopKeyVault, ConcurrentFirstReadersShareOneGeneration) {
    SlowSecureStore store;
    DesktopKeyVault vault(store);
    // All three tasks start before any of them is run. Each waits 1 ms before reading, so without
    // a shared generation each would find no entry and make a key of its own.
    auto first = vault.privateKey();
    auto second = vault.privateKey();
    auto viaPublic = vault.publicKey();
    const QString a = test::run(std::move(first));
    const QString b = test::run(std::move(second));
    test::run(std::move(viaPublic));
    EXPECT_EQ(a, b);
    // A single write shows that the three callers shared one generation.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.inner.entries.value(secure_entries::wireguard), a);
}

TEST(DesktopKeyVault, RotateReplacesTheKey) {
    test::MemorySecureStore store;
    DesktopKeyVault vault(store);
    const QString oldPrivate = test::run(vault.privateKey());
    const QString oldPublic = test::run(vault.publicKey());
    const QString newPublic = test::run(vault.rotate());
    EXPECT_NE(newPublic, oldPublic);
    EXPECT_EQ(test::run(vault.publicKey()), newPublic);
    const QString newPrivate = test::run(vault.privateKey());
    EXPECT_NE(newPrivate, oldPrivate);
    EXPECT_EQ(store.entries.value(secure_entries::wireguard), newPrivate);
}

TEST(DesktopKeyVault, DamagedEntryFailsAndStaysUntilRotated) {
    struct Case {
        const char* what;
        QString stored;
        const char* failure;
    };
    const QString unavailable = QStringLiteral("Secure device key is unavailable");
    // A valid 32-byte key; cutting the last '=' from its Base64 gives the case with no padding.
    const QByteArray key(32, '\x41');
    for (const Case& c : {
             // Wrong decoded lengths, missing padding and an empty entry fail as an unavailable
             // key, and characters outside the standard alphabet fail as not Base64.
             Case{"31 bytes", QString::fromLatin1(QByteArray(31, 'x').toBase64()), "unavailable"},
             Case{"33 bytes", QString::fromLatin1(QByteArray(33, 'x').toBase64()), "unavailable"},
             Case{"no padding", QString::fromLatin1(key.toBase64()).chopped(1), "unavailable"},
             Case{"empty", QString(), "unavailable"},
             Case{"URL alphabet", QString(43, '_') + '=', "not Base64"},
             Case{"not Base64", QStringLiteral("not a key at all!"), "not Base64"},
         }) {
        test::MemorySecureStore store;
        store.entries.insert(secure_entries::wireguard, c.stored);
        DesktopKeyVault vault(store);
        const QString failure = failureOf<FormatError>(vault.privateKey());
        if (QByteArray(c.failure) == "unavailable")
            EXPECT_EQ(failure, unavailable) << c.what;
        else
            EXPECT_EQ(failure, "stored device key is not Base64") << c.what;
        EXPECT_EQ(failureOf<FormatError>(vault.publicKey()), failure) << c.what;
        // A failed read leaves the damaged entry in place, and only rotate replaces it.
        EXPECT_EQ(store.entries.value(secure_entries::wireguard), c.stored) << c.what;
        test::run(vault.rotate());
        EXPECT_EQ(bytesOf(test::run(vault.privateKey())).size(), 32) << c.what;
    }
}

TEST(DesktopKeyVault, ClearRemovesKeyThenSession) {
    test::MemorySecureStore store;
    DesktopKeyVault vault(store);
    const QString before = test::run(vault.publicKey());
    // A session entry beside the key gives clear two entries to remove.
    store.entries.insert(secure_entries::session, "{}");
    test::run(vault.clear());
    EXPECT_TRUE(store.entries.isEmpty());
    // The key is removed before the session, in this order.
    EXPECT_EQ(store.removals, (QStringList{secure_entries::wireguard, secure_entries::session}));
    // After clear, the next request generates a fresh key.
    EXPECT_NE(test::run(vault.publicKey()), before);
}

TEST(DesktopKeyVault, StoreFailuresPassThroughAndAFailedGenerationIsRetried) {
    test::MemorySecureStore store;
    DesktopKeyVault vault(store);
    // While writes are refused, neither first use nor rotate can store a key. Once writes work
    // again, the next call generates anew, so a failed generation is not kept.
    store.failWrites = true;
    EXPECT_EQ(failureOf<StorageError>(vault.publicKey()), "store refused the write");
    EXPECT_EQ(failureOf<StorageError>(vault.rotate()), "store refused the write");
    store.failWrites = false;
    EXPECT_EQ(test::run(vault.privateKey()).size(), 44);

    store.failReads = true;
    EXPECT_EQ(failureOf<StorageError>(vault.privateKey()), "store refused the read");
    store.failReads = false;
    store.failRemoves = true;
    // A refused removal comes out as StorageError and leaves the key stored.
    EXPECT_THROW(test::run(vault.clear()), StorageError);
    EXPECT_TRUE(store.entries.contains(secure_entries::wireguard));
}

TEST(DesktopKeyVault, ConcurrentReadersAllSeeAFailedGenerationThenRetry) {
    SlowSecureStore store;
    DesktopKeyVault vault(store);
    // Both readers wait on the same generation, whose write fails, and each gets the error. The
    // call after that starts a new generation, which succeeds.
    store.inner.failWrites = true;
    auto first = vault.privateKey();
    auto second = vault.privateKey();
    EXPECT_THROW(test::run(std::move(first)), StorageError);
    EXPECT_THROW(test::run(std::move(second)), StorageError);
    store.inner.failWrites = false;
    EXPECT_EQ(test::run(vault.privateKey()).size(), 44);
}

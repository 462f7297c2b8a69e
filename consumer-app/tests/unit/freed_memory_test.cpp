// Every heap block this program gives back, while a test asks for it, is scanned for pieces of
// the device's private key: its way from the secure store through the key vault, the adapter
// and the transport up to the write to the helper's input must leave none behind (what the
// process object keeps in its own write buffer goes with it, at the session's end). free and
// realloc are replaced (Qt's texts and the standard library's both end there), so the program
// is built without sanitizers, which bring their own.
#include "security/desktop_vault.h"
#include "security/secure_store.h"
#include "vpn/desktop_vpn_adapter.h"
#include "vpn/process_tunnel_transport.h"

#include "peer_fixture.h"
#include "run_task.h"

#include <QHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

extern "C" {
void __libc_free(void* block);
void* __libc_malloc(std::size_t size);
}

namespace {

// The shortest piece of the key that counts as found.
constexpr std::size_t kPiece = 8;
constexpr std::size_t kTextSize = 44;
constexpr std::size_t kRawSize = 32;

std::atomic<bool> scanning{false};
std::atomic<int> hits{0};
std::array<std::atomic<std::size_t>, 8> hitSizes{};
// The key as Latin-1 or UTF-8 text, as a QString's UTF-16, and as its raw bytes.
std::array<unsigned char, kTextSize> keyText{};
std::array<unsigned char, 2 * kTextSize> keyWide{};
std::array<unsigned char, kRawSize> keyRaw{};

template <std::size_t N>
bool holdsPiece(const unsigned char* block, std::size_t size,
                const std::array<unsigned char, N>& secret) {
    for (std::size_t at = 0; at + kPiece <= N; ++at)
        if (std::search(block, block + size, secret.begin() + at, secret.begin() + at + kPiece) !=
            block + size)
            return true;
    return false;
}

void scan(void* pointer) {
    if (!scanning || pointer == nullptr) return;
    const auto* block = static_cast<const unsigned char*>(pointer);
    const std::size_t size = malloc_usable_size(pointer);
    if (!holdsPiece(block, size, keyText) && !holdsPiece(block, size, keyWide) &&
        !holdsPiece(block, size, keyRaw))
        return;
    const int n = hits++;
    if (n < static_cast<int>(hitSizes.size())) hitSizes[static_cast<std::size_t>(n)] = size;
}

} // namespace

extern "C" void free(void* block) noexcept {
    scan(block);
    __libc_free(block);
}

// Always moves, so that the block given back is seen whole.
extern "C" void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr) return __libc_malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* moved = __libc_malloc(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    free(block);
    return moved;
}

namespace vell {
namespace {

// A secure store that, like the system's, hands out a fresh copy on every read.
class FreshCopyStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        if (!_entries.contains(key)) co_return std::nullopt;
        const QString& stored = _entries[key];
        co_return QString(stored.constData(), stored.size());
    }
    QCoro::Task<> write(QString key, QString value) override {
        _entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        _entries.remove(key);
        co_return;
    }

private:
    QHash<QString, QString> _entries;
};

class FreedMemory : public ::testing::Test {
protected:
    // A fresh key in the store, and its forms for the scan.
    void SetUp() override {
        hits = 0;
        test::run(_vault.rotate());
        {
            const QString text = test::run(_vault.privateKey());
            ASSERT_EQ(text.size(), qsizetype(kTextSize));
            const QByteArray latin = text.toLatin1();
            std::memcpy(keyText.data(), latin.constData(), kTextSize);
            std::memcpy(keyWide.data(), text.constData(), keyWide.size());
            const QByteArray raw = QByteArray::fromBase64(latin);
            ASSERT_EQ(raw.size(), qsizetype(kRawSize));
            std::memcpy(keyRaw.data(), raw.constData(), kRawSize);
        }
    }

    // Runs `work` with the scan on and gives the sizes of the blocks that held a piece.
    template <class F> std::string scanned(F work) {
        scanning = true;
        work();
        scanning = false;
        std::string sizes;
        for (int i = 0; i < std::min<int>(hits, static_cast<int>(hitSizes.size())); ++i)
            sizes += std::to_string(hitSizes[static_cast<std::size_t>(i)]) + " ";
        return sizes;
    }

    FreshCopyStore _store;
    DesktopKeyVault _vault{_store};
};

// The scan sees a copy given back by free and one left behind by a growing buffer.
TEST_F(FreedMemory, TheScanFindsUnwipedCopies) {
    scanned([] {
        const QByteArray latin(reinterpret_cast<const char*>(keyText.data()), kTextSize);
        QString copy = QString::fromLatin1(latin);
        QByteArray growing = latin;
        growing.append(QByteArray(4096, 'x'));
    });
    EXPECT_GE(hits, 3);
}

TEST_F(FreedMemory, ThePublicKeyLeavesNoCopy) {
    const std::string sizes =
        scanned([this] { EXPECT_EQ(test::run(_vault.publicKey()).size(), 44); });
    EXPECT_EQ(hits, 0) << "freed blocks of " << sizes << "bytes hold the key";
}

// The key's whole way into a connect request, through the real transport to a helper
// stand-in that does not echo what it reads.
TEST_F(FreedMemory, AConnectLeavesNoCopy) {
    qputenv("VELL_FAKE_HELPER_MODE", "tunnel");
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    DesktopVpnAdapter adapter(_vault, transport, [] { return true; });
    ASSERT_TRUE(test::run(adapter.prepare()));
    const PeerConfig config(test::peerValues(), test::kPeerNow);
    const std::string sizes = scanned([&] { test::run(adapter.connect(config, false)); });
    EXPECT_EQ(hits, 0) << "freed blocks of " << sizes << "bytes hold the key";
    test::run(adapter.disconnect());
    qunsetenv("VELL_FAKE_HELPER_MODE");
}

// A request whose text fills its block exactly, at the sizes where a growing buffer is full:
// the line's newline must not move the text and leave the old block behind.
TEST_F(FreedMemory, ALineThatFillsItsBlockLeavesNoCopy) {
    qputenv("VELL_FAKE_HELPER_MODE", "tunnel");
    ProcessTunnelTransport transport(QStringLiteral(VELL_FAKE_HELPER));
    const auto request = [](const std::string& key, std::size_t pad) {
        return Json{{"operation", "connect"},
                    {"config",
                     {{"endpoint_id", "vpn-privacy-ca"},
                      {"private_key", key},
                      {"pad", std::string(pad, 'x')}}}};
    };
    const std::size_t bare =
        static_cast<std::size_t>(json::dump(request(std::string(kTextSize, 'k'), 0)).size());
    const std::string key(reinterpret_cast<const char*>(keyText.data()), kTextSize);
    for (const std::size_t size : {256U, 512U, 1024U, 2048U}) {
        Json message = request(key, size - bare);
        const std::string sizes =
            scanned([&] { test::run(transport.request(std::move(message))); });
        EXPECT_EQ(hits, 0) << "freed blocks of " << sizes << "bytes hold the key, text of " << size;
        hits = 0;
    }
    test::run(transport.close());
    qunsetenv("VELL_FAKE_HELPER_MODE");
}

} // namespace
} // namespace vell

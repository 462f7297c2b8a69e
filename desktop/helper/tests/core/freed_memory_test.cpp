// Every heap block this program frees is scanned, while a test asks for it, for pieces of the
// device's private key: the request's way through decoding, checking and rendering must leave
// none behind. The program replaces the global allocation functions, so it is built without
// sanitizers, which bring their own. Built for Linux and for Windows (run under Wine).
#include "config.h"
#include "crypto.h"
#include "fakes.h"
#include "sample_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Each block carries its size in front, so that unsized deletes can be scanned whole.
constexpr std::size_t header = alignof(std::max_align_t);
// The shortest piece of the key that counts as found.
constexpr std::size_t piece = 8;
constexpr std::size_t keyTextSize = 44;
constexpr std::size_t keyRawSize = 32;

std::atomic<bool> scanning{false};
std::atomic<int> hits{0};
std::array<std::atomic<std::size_t>, 8> hitSizes{};
std::array<unsigned char, keyTextSize> keyText{};
std::array<unsigned char, keyRawSize> keyRaw{};

template <std::size_t N>
bool holdsPiece(const unsigned char* block, std::size_t size,
                const std::array<unsigned char, N>& secret) {
    for (std::size_t at = 0; at + piece <= N; ++at)
        if (std::search(block, block + size, secret.begin() + at, secret.begin() + at + piece) !=
            block + size)
            return true;
    return false;
}

void scan(const unsigned char* block, std::size_t size) {
    if (!scanning || (!holdsPiece(block, size, keyText) && !holdsPiece(block, size, keyRaw)))
        return;
    const int n = hits++;
    if (n < static_cast<int>(hitSizes.size())) hitSizes[static_cast<std::size_t>(n)] = size;
}

} // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    return block + header;
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - header;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    scan(block + header, size);
    std::free(block);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace vell {
namespace {

class FreedMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::memcpy(keyText.data(), test::devicePrivateKey, keyTextSize);
        auto raw = keyBytes(test::devicePrivateKey);
        std::copy(raw.value.begin(), raw.value.end(), keyRaw.begin());
        wipe(raw.value.data(), raw.value.size());
    }
    void SetUp() override { hits = 0; }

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
};

TEST_F(FreedMemory, TheScanFindsAnUnwipedCopy) {
    scanned([] { std::string copy(test::devicePrivateKey); });
    EXPECT_EQ(hits, 1);
}

TEST_F(FreedMemory, NoFreedBlockHoldsThePrivateKey) {
    const std::string connect = test::connectLine();
    const std::string lines[] = {
        connect,
        // Refused after the key was read: a field the helper does not know, trailing bytes, and
        // a line that ends inside the key (the parser's error text quotes what it read).
        connect.substr(0, connect.size() - 2) + R"(,"extra":1}})",
        connect + " x",
        connect.substr(0, connect.size() - 8),
    };
    for (const auto& line : lines) {
        const std::string sizes = scanned([&] {
            auto r = decodeRequest(line);
            if (!r.ok()) return;
            peerConfig& c = *r.value.config;
            EXPECT_EQ(c.validate(test::acceptingX25519{}), "");
            std::string text = c.text();
            wipe(text);
            c.wipeSecrets();
        });
        EXPECT_EQ(hits, 0) << "freed blocks of " << sizes << "bytes hold the key after " << line;
        hits = 0;
    }
}

} // namespace
} // namespace vell

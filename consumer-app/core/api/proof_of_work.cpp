// The low-level SHA-256 interface lets one prefix state be copied per attempt; OpenSSL 3 marks
// it deprecated but it is the fastest path (SHA-NI) for these short messages.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "proof_of_work.h"

#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <thread>
#include <vector>

namespace vell::proof {

namespace {

// Each worker claims 16384 counters at a time: block b covers b*16384 to b*16384+16383.
constexpr std::uint64_t kBlockSize = 1 << 14;

// Checks the top 24 digest bits, for difficulty up to 24; difficulty 8 shifts right by 16, which
// leaves digest[0], and that byte must be zero.
bool leadingZeroBits(const unsigned char* digest, int difficulty) {
    const std::uint32_t top = (std::uint32_t{digest[0]} << 16) | (std::uint32_t{digest[1]} << 8) |
                              std::uint32_t{digest[2]};
    return (top >> (24 - difficulty)) == 0;
}

// Appends the counter's decimal digits to a copy of the prefix state, so the challenge id is
// hashed once per search.
bool attempt(const SHA256_CTX& prefix, std::uint64_t counter, int difficulty) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
    SHA256_CTX context = prefix;
    SHA256_Update(&context, digits, static_cast<std::size_t>(end - digits));
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context);
    return leadingZeroBits(digest, difficulty);
}

SHA256_CTX prefixState(const QByteArray& challengeId) {
    SHA256_CTX prefix;
    SHA256_Init(&prefix);
    SHA256_Update(&prefix, challengeId.constData(), static_cast<std::size_t>(challengeId.size()));
    SHA256_Update(&prefix, ":", 1);
    return prefix;
}

} // namespace

bool qualifies(const QByteArray& challengeId, std::uint64_t counter, int difficulty) {
    return attempt(prefixState(challengeId), counter, difficulty);
}

// A reported 0 becomes 1, and the pool never exceeds 4.
unsigned defaultThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
}

std::int64_t smallestCounter(const Search& search) {
    const SHA256_CTX prefix = prefixState(search.challengeId);
    constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
    std::atomic<std::uint64_t> nextBlock{0};
    std::atomic<std::uint64_t> best{kNone};

    auto worker = [&] {
        // A private copy: the shared one sits beside the counters the workers write, and
        // reading it every attempt would bounce that cache line between cores.
        alignas(64) const SHA256_CTX own = prefix;
        for (;;) {
            const std::uint64_t start = nextBlock.fetch_add(1) * kBlockSize;
            // Blocks are claimed in rising order, so a block starting past the best answer can
            // only hold larger counters.
            if (start > kLastCounter || start > best.load()) return;
            const std::uint64_t stop = std::min(start + kBlockSize - 1, kLastCounter);
            for (std::uint64_t n = start; n <= stop; ++n) {
                if (attempt(own, n, search.difficulty)) {
                    std::uint64_t seen = best.load();
                    // Lowers best to n unless another worker already stored a smaller counter; a
                    // failed exchange reloads seen.
                    while (n < seen && !best.compare_exchange_weak(seen, n)) {
                    }
                    // Later counters in this block are larger, so the block is done.
                    break;
                }
            }
        }
    };
    {
        // The jthreads join at the end of this scope, before best is read; the calling thread is
        // one of the workers, and threads 0 counts as 1.
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < std::max(search.threads, 1U); ++i)
            helpers.emplace_back(worker);
        worker();
    }
    const std::uint64_t found = best.load();
    // A found counter never exceeds kLastCounter, so it fits in int64.
    return found == kNone ? -1 : static_cast<std::int64_t>(found);
}

} // namespace vell::proof

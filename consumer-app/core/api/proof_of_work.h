#pragma once

#include <QByteArray>

#include <cstdint>

namespace vell::proof {

inline constexpr int kMinDifficulty = 8;
inline constexpr int kMaxDifficulty = 24;
inline constexpr std::uint64_t kLastCounter = 99'999'999;

struct Search {
    QByteArray challengeId; // the text form of "challenge_id"
    int difficulty = kMinDifficulty;
    unsigned threads = 1;
};

// The smallest counter n whose SHA-256 of "<challengeId>:<n>" starts with `difficulty` zero
// bits, or -1 when none up to kLastCounter qualifies. The range is split into blocks handed
// out in rising order, and a block is only taken while it can still hold a smaller answer,
// so the result is the same for any number of threads.
std::int64_t smallestCounter(const Search& search);

// Threads used by the client: a small pool, leaving a core for the interface.
unsigned defaultThreads();

// Counter n qualifies for the prefix: the single-message check that the search repeats.
bool qualifies(const QByteArray& challengeId, std::uint64_t counter, int difficulty);

} // namespace vell::proof

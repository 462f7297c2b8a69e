// Proof-of-work search rate against the plain single-thread SHA-256 rates on the same
// messages ("<challenge id>:<counter>").
#define OPENSSL_SUPPRESS_DEPRECATED
#include "api/proof_of_work.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <charconv>
#include <cstdint>

namespace {

// Fixed challenges; the expected counters make the work per iteration known.
const QByteArray kChallenge = "bench-challenge-7f3a";

// Runs the library's counter search at the difficulty from the benchmark argument with the given
// thread count; every iteration solves the same challenge, so each finds the same counter and the
// last one stands for all.
void searchAt(benchmark::State& state, unsigned threads) {
    const int difficulty = static_cast<int>(state.range(0));
    std::int64_t counter = 0;
    for (auto _ : state) {
        counter = vell::proof::smallestCounter({kChallenge, difficulty, threads});
        benchmark::DoNotOptimize(counter);
    }
    // Hashes tried: every counter up to the answer (the pool's overshoot is not counted).
    state.counters["hashes_per_s"] = benchmark::Counter(
        static_cast<double>(counter + 1), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] = threads;
    state.counters["counter"] = static_cast<double>(counter);
}

void BM_ProofSearch(benchmark::State& state) {
    searchAt(state, vell::proof::defaultThreads());
}
void BM_ProofSearchOneThread(benchmark::State& state) {
    searchAt(state, 1);
}

// Expects the caller to have written the challenge and its colon into the buffer; writes n in
// decimal after the colon and returns the whole length, so n = 42 gives 23 bytes.
std::size_t message(char* buffer, std::uint64_t n) {
    const auto prefix = static_cast<std::size_t>(kChallenge.size());
    const auto end = std::to_chars(buffer + prefix + 1, buffer + 64, n).ptr;
    return static_cast<std::size_t>(end - buffer);
}

void BM_OpenSslSha256OneShot(benchmark::State& state) {
    char buffer[64];
    std::copy(kChallenge.begin(), kChallenge.end(), buffer);
    buffer[kChallenge.size()] = ':';
    unsigned char digest[SHA256_DIGEST_LENGTH];
    std::uint64_t n = 0;
    for (auto _ : state) {
        SHA256(reinterpret_cast<const unsigned char*>(buffer), message(buffer, n++), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.counters["hashes_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Hashes the constant prefix once and copies that context each iteration, so only the digits and
// the final padding are hashed per message, unlike the one-shot run.
void BM_OpenSslSha256PrefixCopy(benchmark::State& state) {
    SHA256_CTX prefix;
    SHA256_Init(&prefix);
    SHA256_Update(&prefix, kChallenge.constData(), static_cast<std::size_t>(kChallenge.size()));
    SHA256_Update(&prefix, ":", 1);
    char digits[24];
    unsigned char digest[SHA256_DIGEST_LENGTH];
    std::uint64_t n = 0;
    for (auto _ : state) {
        const auto end = std::to_chars(digits, digits + sizeof digits, n++).ptr;
        SHA256_CTX context = prefix;
        SHA256_Update(&context, digits, static_cast<std::size_t>(end - digits));
        SHA256_Final(digest, &context);
        benchmark::DoNotOptimize(digest);
    }
    state.counters["hashes_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QCryptographicHash(benchmark::State& state) {
    std::uint64_t n = 0;
    for (auto _ : state) {
        // A new byte array is built each iteration, so its allocation is part of the measured
        // time.
        const QByteArray text = kChallenge + ':' + QByteArray::number(n++);
        benchmark::DoNotOptimize(QCryptographicHash::hash(text, QCryptographicHash::Sha256));
    }
    state.counters["hashes_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Difficulties 16, 20 and 24, timed by the wall clock, since the worker threads' time would not
// show in the main thread's CPU time.
BENCHMARK(BM_ProofSearch)->Arg(16)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProofSearchOneThread)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenSslSha256OneShot);
BENCHMARK(BM_OpenSslSha256PrefixCopy);
BENCHMARK(BM_QCryptographicHash);
BENCHMARK_MAIN();

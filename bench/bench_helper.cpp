#include "config.h"
#include "controller.h"
#include "fakes.h"
#include "protocol.h"
#include "sample_config.h"

#include <benchmark/benchmark.h>

namespace {

// The broker's work for one "connect" line before the engine runs: decode, validate, render.
void connectLine(benchmark::State& state) {
    const std::string line = vell::test::connectLine();
    for (auto _ : state) {
        auto r = vell::decodeRequest(line);
        benchmark::DoNotOptimize(r.value.config->validate(vell::systemX25519()));
        std::string text = r.value.config->text();
        benchmark::DoNotOptimize(text.data());
        vell::wipe(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(connectLine);

// A status request through the controller with a scripted engine, encoded as the reply line.
void statusRoundTrip(benchmark::State& state) {
    vell::test::fakeEngine engine;
    vell::test::acceptingX25519 crypto;
    vell::controller ctl(engine, vell::systemClock(), crypto);
    const std::string line = R"({"operation":"status"})";
    for (auto _ : state) {
        auto r = vell::decodeRequest(line);
        benchmark::DoNotOptimize(
            vell::encodeResponse(ctl.handle(r.value.operation, r.value.config)));
    }
}
BENCHMARK(statusRoundTrip);

} // namespace

// Start-up cost of the sound engine with the app's bank: what blocks the app thread (reading the
// bank and the SoundFont's preset list) and decoding the instruments the bank uses.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/sound/sound_engine.h"

namespace {

void BM_LoadAppBank(benchmark::State& state) {
    const std::string path = std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml";
    double blockMs = 0, prepareMs = 0;
    std::size_t instruments = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tt::SoundBank bank = tt::SoundBank::load(path);
        instruments = bank.instruments().size();
        tt::SoundEngine engine(std::move(bank), {}, {});
        auto t1 = std::chrono::steady_clock::now();
        engine.waitUntilReady();
        blockMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        prepareMs += engine.prepareMilliseconds();
        ++n;
    }
    state.counters["app_thread_ms"] = blockMs / n;
    state.counters["prepare_ms"] = prepareMs / n;
    state.counters["instruments"] = static_cast<double>(instruments);
}
BENCHMARK(BM_LoadAppBank)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

// Software latency from a play call to its first sample in the output buffer (the synthesizer's
// block and the master limiter's look-ahead included), and the size of the device buffer that
// adds to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_engine.h"

namespace {

constexpr int kRate = 48000;
constexpr int kDeviceBufferMs = tt::QtAudioOutput::kBufferMs;
constexpr int kCallbackFrames = kRate * tt::QtAudioOutput::kPumpMs / 1000;  // one top-up of the device buffer

void BM_PlayToFirstSample(benchmark::State& state) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    tt::SoundEngine engine(tt::SoundBank::load(std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml"), o,
                           {});
    std::vector<float> buffer(2 * kCallbackFrames);
    double totalMs = 0, worstMs = 0, renderMs = 0;
    long n = 0;
    for (auto _ : state) {
        // The app thread posts the play; the audio thread's next top-up renders it.
        auto t0 = std::chrono::steady_clock::now();
        engine.play("piano_c4");
        engine.render(buffer.data(), kCallbackFrames);
        auto t1 = std::chrono::steady_clock::now();
        // Its first sample: in this top-up, or (behind the limiter's look-ahead) a later one.
        int onset = -1;
        for (int callback = 0; callback < 8 && onset < 0; ++callback) {
            if (callback > 0) engine.render(buffer.data(), kCallbackFrames);
            for (int f = 0; f < kCallbackFrames && onset < 0; ++f)
                if (buffer[2 * f] != 0.0f || buffer[2 * f + 1] != 0.0f)
                    onset = callback * kCallbackFrames + f;
        }
        if (onset < 0) {
            state.SkipWithError("the note did not reach the output within eight top-ups");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() + 1000.0 * onset / kRate;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        renderMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        ++n;
        state.PauseTiming();
        engine.stopAll();
        for (int i = 0; i < 4; ++i) engine.render(buffer.data(), kCallbackFrames);
        state.ResumeTiming();
    }
    state.counters["software_ms"] = totalMs / std::max(1L, n);
    state.counters["software_worst_ms"] = worstMs;
    state.counters["render_call_ms"] = renderMs / std::max(1L, n);
    state.counters["device_buffer_ms"] = kDeviceBufferMs;
    state.counters["pump_interval_ms"] = tt::QtAudioOutput::kPumpMs;
    // A play waits at most one top-up interval for the audio thread, then sits behind a full buffer.
    state.counters["tap_to_output_worst_ms"] = worstMs + tt::QtAudioOutput::kPumpMs + kDeviceBufferMs;
}
BENCHMARK(BM_PlayToFirstSample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

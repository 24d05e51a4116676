// Mixer cost: CPU time per second of audio with 32 voices sounding; and the master limiter's cost
// for one device buffer, against mixing that buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sound/limiter.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_engine.h"

namespace {

constexpr int kRate = 48000;
constexpr int kCallbackFrames = 240;

// Thirty-two held notes across four instruments, one voice each.
std::string heldBank() {
    std::string yaml = "sounds:\n";
    const char* instruments[] = {"piano", "flute", "violin", "organ"};
    for (int i = 0; i < 32; ++i)
        yaml += "  held" + std::to_string(i) + ": {tempo: 60, instrument: " + instruments[i % 4] +
                ", notes: '" + std::to_string(48 + i) + ":30'}\n";
    return yaml;
}

void BM_MixSecondOf32Voices(benchmark::State& state) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    o.soundFont = std::string(TT_BUILD_DIR) + "/assets/sounds/FluidR3Mono_GM.sf3";
    tt::SoundEngine engine(tt::SoundBank::parse(heldBank(), "held.yaml"), o, {});
    std::vector<float> buffer(2 * kCallbackFrames);
    double voicesAtStart = 0, voicesAtEnd = 0;
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.stopAll();
        for (int i = 0; i < 4; ++i) engine.render(buffer.data(), kCallbackFrames);
        for (int i = 0; i < 32; ++i) engine.play("held" + std::to_string(i));
        for (int i = 0; i < 8; ++i) engine.render(buffer.data(), kCallbackFrames);  // every note has started
        voicesAtStart += engine.activeVoices();
        state.ResumeTiming();
        for (int f = 0; f < kRate; f += kCallbackFrames) engine.render(buffer.data(), kCallbackFrames);
        benchmark::DoNotOptimize(buffer.data());
        voicesAtEnd += engine.activeVoices();
        ++n;
    }
    state.counters["voices_at_start"] = voicesAtStart / n;
    state.counters["voices_at_end"] = voicesAtEnd / n;
}
BENCHMARK(BM_MixSecondOf32Voices)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same callback with nothing playing: the cost of an idle audio thread.
void BM_MixSecondOfSilence(benchmark::State& state) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    o.soundFont = std::string(TT_BUILD_DIR) + "/assets/sounds/FluidR3Mono_GM.sf3";
    tt::SoundEngine engine(tt::SoundBank::parse(heldBank(), "held.yaml"), o, {});
    std::vector<float> buffer(2 * kCallbackFrames);
    for (auto _ : state) {
        for (int f = 0; f < kRate; f += kCallbackFrames) engine.render(buffer.data(), kCallbackFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MixSecondOfSilence)->Unit(benchmark::kMillisecond);

constexpr int kBufferFrames = static_cast<int>(kRate * tt::QtAudioOutput::kBufferMs / 1000);

// One device buffer of 32 held voices, mixed (limiter included): the baseline.
void BM_MixOneBuffer(benchmark::State& state) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    o.soundFont = std::string(TT_BUILD_DIR) + "/assets/sounds/FluidR3Mono_GM.sf3";
    tt::SoundEngine engine(tt::SoundBank::parse(heldBank(), "held.yaml"), o, {});
    for (int i = 0; i < 32; ++i) engine.play("held" + std::to_string(i));
    std::vector<float> buffer(2 * kBufferFrames);
    for (int i = 0; i < 8; ++i) engine.render(buffer.data(), kBufferFrames);
    for (auto _ : state) {
        engine.render(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffer_frames"] = kBufferFrames;
}
BENCHMARK(BM_MixOneBuffer)->Unit(benchmark::kMicrosecond);

// The limiter alone on one device buffer of a mix three times over full scale (turning it down);
// the time includes copying the 3 KB buffer in, some 0.1 us.
void BM_LimiterOneBuffer(benchmark::State& state) {
    tt::Limiter limiter(kRate);
    std::vector<float> loud(2 * kBufferFrames), buffer(2 * kBufferFrames);
    for (int f = 0; f < kBufferFrames; ++f)
        loud[2 * f] = loud[2 * f + 1] = 3.0f * static_cast<float>(std::sin(0.05 * f) * std::sin(0.0031 * f));
    for (auto _ : state) {
        std::copy(loud.begin(), loud.end(), buffer.begin());
        limiter.process(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffer_frames"] = kBufferFrames;
}
BENCHMARK(BM_LimiterOneBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

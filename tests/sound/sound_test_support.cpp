/*
 * Builds engines for the sound tests, renders their mix without an audio device and measures the
 * result. An engine from makeEngine has its instruments prepared before it is returned, so the
 * first render already carries sound. Buffers are interleaved stereo, while the measuring
 * functions take positions in frames and double them to index samples.
 */
#include "sound_test_support.h"

#include <algorithm>
#include <cmath>

namespace tt::test {

std::string soundFontPath() { return std::string(TT_BUILD_DIR) + "/assets/sounds/FluidR3Mono_GM.sf3"; }

std::unique_ptr<SoundEngine> makeEngine(const std::string& yaml, std::vector<std::string>* log) {
    SoundEngine::Options o;
    o.soundFont = soundFontPath();
    o.prepareInBackground = false;
    // The sink holds the bare pointer, so the vector must outlive the engine; with a null pointer
    // the lines are dropped.
    auto sink = [log](const std::string& line) {
        if (log) log->push_back(line);
    };
    return std::make_unique<SoundEngine>(SoundBank::parse(yaml, "test.yaml"), o, sink);
}

std::vector<float> render(SoundEngine& engine, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    engine.render(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t toFrame) {
    // Clamping comes before the doubling below, which would overflow for the default end of
    // SIZE_MAX.
    toFrame = std::min(toFrame, stereo.size() / 2);
    float p = 0;
    for (std::size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) p = std::max(p, std::fabs(stereo[i]));
    return p;
}

double rms(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t toFrame) {
    toFrame = std::min(toFrame, stereo.size() / 2);
    double sum = 0;
    for (std::size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) sum += double(stereo[i]) * stereo[i];
    return toFrame > fromFrame ? std::sqrt(sum / (2.0 * (toFrame - fromFrame))) : 0;
}

double fundamentalHz(const std::vector<float>& stereo, int rate, std::size_t fromFrame, std::size_t frames) {
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i) x[i] = stereo[2 * (fromFrame + i)];
    // Searches periods from 2000 Hz down to 50 Hz: at 48000 that is lags 24 to 960.
    const int minLag = rate / 2000, maxLag = rate / 50;
    // The extra slots let the peak test below read r[lag + 1] at the longest lag.
    std::vector<double> r(static_cast<std::size_t>(maxLag) + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double num = 0, e1 = 0, e2 = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < frames; ++i) {
            num += x[i] * x[i + lag];
            e1 += x[i] * x[i];
            e2 += x[i + lag] * x[i + lag];
        }
        // Dividing by the energy of both stretches keeps a fading note's long lags comparable with
        // its short ones; silence gives 0.
        r[static_cast<std::size_t>(lag)] = e1 > 0 && e2 > 0 ? num / std::sqrt(e1 * e2) : 0;
    }
    double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    if (best < 0.5) return 0;
    // The first lag that comes close to the best is the period (a later one is a multiple of it).
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const auto l = static_cast<std::size_t>(lag);
        if (r[l] >= 0.9 * best && r[l] >= r[l - 1] && r[l] >= r[l + 1]) {
            double a = r[l - 1], b = r[l], c = r[l + 1];
            // A parabola through the three points places the peak between whole lags: 0.8, 1.0,
            // 0.9 around lag 109 shift it by 0.17, giving 439.7 Hz at 48000 rather than 440.4.
            double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

}  // namespace tt::test

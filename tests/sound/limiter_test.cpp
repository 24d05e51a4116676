// The master limiter keeps every sample under its ceiling, leaves sound below it untouched, and
// turns a loud note down once, steadily, instead of pumping with it.
#include "platform/sound/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_test_support.h"

namespace tt {
namespace {

constexpr int kRate = 48000;

// A tone of `seconds`, stereo, amplitude envelope given per frame.
template <typename Envelope>
std::vector<float> tone(double hz, double seconds, Envelope envelope) {
    std::vector<float> out(2 * static_cast<std::size_t>(seconds * kRate));
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        const double v = envelope(f) * std::sin(2 * M_PI * hz * f / kRate);
        out[2 * f] = static_cast<float>(v);
        out[2 * f + 1] = static_cast<float>(0.8 * v);
    }
    return out;
}

std::vector<float> limited(std::vector<float> stereo, int chunk = 96) {
    Limiter limiter(kRate);
    for (std::size_t f = 0; f < stereo.size() / 2; f += static_cast<std::size_t>(chunk))
        limiter.process(stereo.data() + 2 * f,
                        static_cast<int>(std::min<std::size_t>(chunk, stereo.size() / 2 - f)));
    return stereo;
}

TEST(Limiter, SoundUnderTheCeilingComesOutUnchangedOnlyLater) {
    const auto in = tone(440, 0.5, [](std::size_t f) { return 0.85 * std::exp(-double(f) / kRate); });
    const auto out = limited(in);
    for (std::size_t i = 0; i + 2 * Limiter::kLookahead < in.size(); ++i)
        ASSERT_EQ(out[i + 2 * Limiter::kLookahead], in[i]) << "frame " << i / 2;
}

// However loud and however sudden, nothing leaves above the ceiling: a step from silence to
// three times full scale, single spikes, a chord-like sum.
TEST(Limiter, NoSampleLeavesAboveTheCeiling) {
    const std::vector<std::vector<float>> inputs = {
        tone(220, 0.3, [](std::size_t f) { return f < 4800 ? 0.0 : 3.0; }),
        tone(3000, 0.3, [](std::size_t f) { return f % 997 == 0 ? 8.0 : 0.1; }),
        [] {
            std::vector<float> sum(2 * kRate / 2, 0.0f);
            for (int k = 0; k < 10; ++k) {
                const auto t =
                    tone(130.8 * std::pow(2.0, k * 4 / 12.0), 0.5, [](std::size_t) { return 0.35; });
                for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += t[i];
            }
            return sum;
        }(),
    };
    for (std::size_t c = 0; c < inputs.size(); ++c) {
        ASSERT_GT(test::peak(inputs[c]), 1.5f) << c;
        const auto out = limited(inputs[c], 37);
        EXPECT_LE(test::peak(out), Limiter::kCeiling) << c;
        EXPECT_GT(test::peak(out), 0.8f * Limiter::kCeiling) << c << ": turned down no further than needed";
    }
}

// One loud note dying away: the gain goes down once at its attack and only comes back up after,
// never down and up again with the note's own swings.
TEST(Limiter, OneLoudNoteIsTurnedDownOnceWithoutPumping) {
    const auto in = tone(261.6, 2.0, [](std::size_t f) {
        const double t = double(f) / kRate;
        return 2.0 * std::exp(-2.0 * t) * (1 + 0.1 * std::sin(2 * M_PI * 6 * t));  // with a vibrato in level
    });
    const auto out = limited(in);
    // The gain, 20 ms at a time, from the ratio of the peaks out and in (the output is later by the
    // lookahead).
    std::vector<double> gains;
    const std::size_t window = kRate / 50;
    for (std::size_t f = 0; f + window + Limiter::kLookahead < in.size() / 2; f += window) {
        const double peakIn = test::peak(in, f, f + window);
        const double peakOut = test::peak(out, f + Limiter::kLookahead, f + window + Limiter::kLookahead);
        gains.push_back(peakOut / peakIn);
    }
    ASSERT_LT(gains[2], 0.5) << "it was turned down";
    for (std::size_t i = 3; i < gains.size(); ++i)
        EXPECT_GE(gains[i], gains[i - 1] - 1e-3) << "at " << 20 * i << " ms";
    EXPECT_NEAR(gains.back(), 1.0, 0.01) << "and is back to full once under the ceiling";
}

// Ten fingers at full velocity on the piano over a song: the mix stays under full scale.
TEST(Limiter, TenFingerChordAtFullVelocityOverASongStaysUnderFullScale) {
    auto engine = test::makeEngine(R"(sounds:
  chord: {instrument: piano, tempo: 60, notes: "c3+e3+g3+c4+e4+g4+c5+e5+g5+c6:2:127"}
  song:
    tempo: 120
    parts:
      - {name: tune, instrument: trumpet, velocity: 127, notes: "c5 e5 g5 c6 g5 e5 c5 g4"}
      - {name: bass, instrument: organ, velocity: 127, notes: "c3:4 g2:4"}
)");
    engine->play("song");
    test::render(*engine, kRate / 4);
    for (int i = 0; i < 10; ++i) engine->play("chord");  // each press of the chord, ten times at once
    const auto out = test::render(*engine, 2 * kRate);
    EXPECT_LE(test::peak(out), Limiter::kCeiling);
    int fullScale = 0;
    for (float v : out) fullScale += std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f) >= 32767;
    EXPECT_EQ(fullScale, 0);
    EXPECT_GT(test::peak(out), 0.5f) << "and is loud: it was turned down, not lost";
}

}  // namespace
}  // namespace tt

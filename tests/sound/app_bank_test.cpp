#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/sound/mixer.h"
#include "sound_test_support.h"

namespace tt {
namespace {

// The app's own bank: every name the content uses exists, and each sound is heard without clipping.

std::vector<std::string> requiredNames() {
    std::vector<std::string> names = {"stara1",       "good1",       "wronig1",       "stara2",
                                      "good2",        "wronig2",     "starr",         "goodd",
                                      "aaad",         "drum_bass",   "drum_snare",    "drum_tom_high",
                                      "drum_tom_low", "drum_cymbal", "tambourine_hit"};
    auto family = [&](const std::string& prefix, const char* keys) {
        std::string k;
        for (const char* c = keys;; ++c) {
            if (*c == ' ' || *c == 0) {
                names.push_back(prefix + "_" + k);
                k.clear();
                if (*c == 0) break;
            } else {
                k += *c;
            }
        }
    };
    family("piano", "c4 d4 e4 f4 g4 a4 b4 c5 d5 e5 f5 g5 a5 b5 c6 d6 e6");
    family("xylophone", "c5 d5 e5 f5 g5 a5 b5 c6");
    for (const char* i : {"bells", "flute", "marimba"}) family(i, "c5 d5 e5 g5 a5 c6");
    for (const char* i : {"guitar", "eguitar", "violin", "trumpet", "organ"})
        family(i, "c4 d4 e4 f4 g4 a4 b4 c5");
    for (const char* d : {"piano", "guitar", "eguitar", "violin", "trumpet", "xylophone", "organ", "drum",
                          "drum2", "tambourine", "bells", "flute", "marimba"})
        names.push_back(std::string("demo_") + d);
    for (const char* s : {"twinkle", "frere_jacques", "old_macdonald", "row_your_boat", "mary_lamb",
                          "london_bridge", "itsy_bitsy", "ode_to_joy"}) {
        names.push_back(std::string("song_") + s);
        for (const char* v : {"piano", "xylophone", "flute", "violin", "guitar"})
            names.push_back(std::string("song_") + s + "_" + v);
    }
    return names;
}

std::string bankPath() { return std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml"; }

TEST(AppSoundBank, HasEveryNameTheContentUses) {
    auto bank = SoundBank::load(bankPath());
    for (const auto& name : requiredNames()) EXPECT_TRUE(bank.has(name)) << name;
}

TEST(AppSoundBank, LengthsSuitTheirUse) {
    auto bank = SoundBank::load(bankPath());
    for (const auto& s : bank.sounds()) {
        if (s.sample) continue;
        const double seconds = s.score.seconds();
        if (s.name.rfind("song_", 0) == 0) {
            EXPECT_GE(seconds, 10) << s.name;
            EXPECT_LE(seconds, 25) << s.name;
        } else if (s.name.rfind("piece_", 0) == 0) {  // as long as a song page player's timeline
            EXPECT_GE(seconds, 4) << s.name;
            EXPECT_LE(seconds, 16) << s.name;
        } else if (s.name.rfind("band_", 0) == 0) {
            EXPECT_GE(seconds, 5) << s.name;
            EXPECT_LE(seconds, 9) << s.name;
        } else if (s.name.rfind("demo_", 0) == 0) {
            EXPECT_GE(seconds, 3) << s.name;
            EXPECT_LE(seconds, 6) << s.name;
        } else if (s.name.rfind("good", 0) == 0) {
            EXPECT_GE(seconds, 1) << s.name;
            EXPECT_LE(seconds, 2) << s.name;
        } else {
            EXPECT_LE(seconds, 3) << s.name;
        }
    }
}

// Every sound, rendered whole: audible, never into the limiter, and silent again at its end.
TEST(AppSoundBank, EverySoundIsAudibleAndUnclipped) {
    auto bank = SoundBank::load(bankPath());
    SoundEngine::Options o;
    o.prepareInBackground = false;
    SoundEngine engine(SoundBank::load(bankPath()), o, {});
    constexpr int kRate = 48000;
    for (const auto& s : bank.sounds()) {
        engine.play(s.name);
        const int frames = static_cast<int>((s.score.seconds() + 0.3) * kRate);
        auto out = test::render(engine, frames);
        const float p = test::peak(out);
        EXPECT_GT(p, 0.1f) << s.name;
        EXPECT_LT(p, 0.8f) << s.name;  // the mixer's soft limit starts at 0.8
        engine.stopAll();
        test::render(engine, Mixer::kFadeFrames + 2 * Synthesizer::kBlock);
        EXPECT_EQ(engine.playingInstances(), 0) << s.name;
    }
}

}  // namespace
}  // namespace tt

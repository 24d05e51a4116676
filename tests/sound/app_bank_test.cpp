#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "platform/sound/mixer.h"
#include "sound_test_support.h"

namespace tt {
namespace {

// The app's own bank: every name the content uses exists, and each sound is heard without clipping.

std::string assetDir() { return std::string(TT_BUILD_DIR) + "/assets"; }

// Every sound name that the app's content starts: on arrival at a frame, or by a press on a button.
std::set<std::string> namesTheContentUses() {
    ContentLoader loader({assetDir(), nullptr, {}});
    loader.addDirectory(assetDir() + "/content");
    SymbolLibrary library;
    EXPECT_TRUE(loader.finish(library)) << loader.errorText();
    std::set<std::string> names;
    for (const auto& [_, symbol] : library.all()) {
        for (const auto& [frame, sounds] : symbol->sounds) names.insert(sounds.begin(), sounds.end());
        if (!symbol->downSound.empty()) names.insert(symbol->downSound);
    }
    return names;
}

std::string bankPath() { return assetDir() + "/sounds/bank.yaml"; }

TEST(AppSoundBank, HasEveryNameTheContentUses) {
    auto bank = SoundBank::load(bankPath());
    const auto names = namesTheContentUses();
    EXPECT_FALSE(names.empty());
    for (const auto& name : names) EXPECT_TRUE(bank.has(name)) << name;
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
        } else if (s.name.rfind("story_", 0) == 0 || s.name.rfind("sing_", 0) == 0) {
            // the tunes of the content pages' little stories and singers: up to a story's length
            EXPECT_GE(seconds, 2) << s.name;
            EXPECT_LE(seconds, 13) << s.name;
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

// The pieces of the real content's exclusive players against the real sound bank: a song page
// player's music lasts exactly as long as its timeline, so that music and picture end together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"

namespace tt {
namespace {

struct Member {
    std::string kind;
    const char* className;
};

// The rows of assets/tables/exclusive_players.txt.
const Member kMembers[] = {
#include "tests/app/exclusive_player_members.inc"
};

constexpr double kFramesPerSecond = 24;

TEST(SongPieces, EachPlayersMusicLastsAsLongAsItsTimeline) {
    ContentLoader loader({std::string(TT_BUILD_DIR) + "/assets", nullptr, {}});
    loader.addDirectory(std::string(TT_BUILD_DIR) + "/assets/content");
    SymbolLibrary library;
    ASSERT_TRUE(loader.finish(library)) << loader.errorText();
    const SoundBank bank = SoundBank::load(std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml");

    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.className);
        const SymbolDef* def = library.find(m.className);
        ASSERT_NE(def, nullptr);
        if (m.kind == "Reset") continue;
        // An m player's piece starts on frame 2 and ends on arrival at its last frame; an s player
        // starts its tune on frame 3, where it rests.
        const int first = m.kind == "M" ? 2 : 3;
        ASSERT_EQ(def->sounds.count(first), 1u);
        ASSERT_EQ(def->sounds.at(first).size(), 1u);
        const std::string& sound = def->sounds.at(first)[0];
        const auto index = bank.find(sound);
        ASSERT_TRUE(index.has_value()) << sound;
        const double seconds = bank.sounds()[*index].score.seconds();
        if (m.kind == "M") {
            const double timeline = (def->frameCount - 2) / kFramesPerSecond;
            EXPECT_NEAR(seconds, timeline, 0.02) << sound << " against frames 2 to " << def->frameCount;
        } else {
            EXPECT_GE(seconds, 3) << sound;
        }
    }
}

}  // namespace
}  // namespace tt

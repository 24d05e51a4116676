// Captions show the chosen language; resting clips wait on frame 1.
#include <gtest/gtest.h>

#include "content/lang_caption.h"
#include "content/resting_clip.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// cap stands on frame 2 only, so the caption is not made until the page is shown there; it has one
// frame for each language.
const char* kSongPage = R"(
root: Page
symbols:
  - name: Page
    frames: 2
    layers:
      - {name: m1, symbol: Symbol38_2151, x: 0, y: 0}
      - {name: m2, symbol: Symbol43_2152, x: 200, y: 0}
      - {name: cap, symbol: LangCaption_title, frames: [2, 2]}
  - name: PlayKey
    kind: button
    up: [{shape: {rect: [0, 0, 100, 100], fill: "#FF8800"}}]
  - name: Symbol38_2151
    frames: 160
    layers: [{name: a, symbol: PlayKey}]
  - name: Symbol43_2152
    frames: 280
    layers: [{name: a, symbol: PlayKey}]
  - name: LangCaption_title
    frames: 3
)";

struct Fixture {
    Fixture() {
        // The registry is filled before the content is read, and declared ahead of h so that it
        // outlives the harness built on it.
        registerLangCaptions(registry);
        h = test::StageHarness::fromText(kSongPage, registry);
        h->root().stop();
    }
    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
};

TEST(LangCaption, ShowsTheFrameOfTheChosenLanguageWhenCreated) {
    struct Case {
        int lang;
        int frame;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        Fixture f;
        // Must be set before frame 2 is shown, as the caption picks its frame when it is created.
        // With 0 it falls to frame 1, just as with 1.
        f.h->root().fields().setInt("FrameLang", c.lang);
        f.h->root().showFrame(2);
        Clip* cap = f.h->clip("cap");
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->frame(), c.frame) << "FrameLang " << c.lang;
        EXPECT_FALSE(cap->isPlaying());
    }
}

}  // namespace
}  // namespace tt

namespace tt {
namespace {

TEST(RestingClip, RestsOnFrameOneUntilPlayedAndComesBackThere) {
    BehaviourRegistry registry;
    registerRestingClips(registry);
    auto h = test::StageHarness::fromText(R"(
root: Page
symbols:
  - name: Page
    layers: [{name: aaaaa, symbol: Art_StarBurst}]
  - name: Art_StarBurst
    frames: 4
)", registry);
    Clip* burst = h->clip("aaaaa");
    ASSERT_NE(burst, nullptr);
    // Were it playing, the clip of four frames would stand on frame 4 after these three ticks.
    h->tick(3);
    EXPECT_EQ(burst->frame(), 1);
    EXPECT_FALSE(burst->isPlaying());
    burst->playFrom(2);
    // Two ticks lead from frame 2 to 4, the last; the next one wraps to frame 1, where the clip
    // stops again instead of looping.
    h->tick(2);
    EXPECT_EQ(burst->frame(), 4);
    h->tick();
    EXPECT_EQ(burst->frame(), 1);
    EXPECT_FALSE(burst->isPlaying());
}

}  // namespace
}  // namespace tt

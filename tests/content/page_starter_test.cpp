// A page's starter plays the page's story a moment after the page opens, once per visit.
#include "content/page_starter.h"

#include <gtest/gtest.h>

#include "content/resting_clip.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// Builds a two-frame page whose 12-frame starter and 40-frame story stand on frame 1 only, then
// runs the same checks on two visits. Ten ticks bring the starter from frame 1 to 11; the eleventh
// reaches 12 and puts the story on frame 2. Both clips are looked up afresh in each pass, since
// leaving frame 1 ends their placement.
TEST(PageStarter, PlaysTheStoryOnItsFrameTwelveOncePerVisit) {
    BehaviourRegistry registry;
    registerPageStarters(registry);
    registerRestingClips(registry);
    auto h = test::StageHarness::fromText(R"(
root: Page
symbols:
  - name: Page
    frames: 2
    layers:
      - {name: story, symbol: Resting_Story, frames: 1}
      - {name: starter, symbol: Art_StoryStarterTrumpet, frames: 1}
  - {name: Art_StoryStarterTrumpet, frames: 12}
  - {name: Resting_Story, frames: 40}
)",
                                          registry);
    h->root().stop();
    for (int visit = 0; visit < 2; ++visit) {
        Clip* story = h->clip("story");
        Clip* starter = h->clip("starter");
        ASSERT_TRUE(story && starter);
        h->tick(10);
        EXPECT_EQ(starter->frame(), 11);
        EXPECT_EQ(story->frame(), 1);
        h->tick();
        EXPECT_EQ(story->frame(), 2);
        EXPECT_TRUE(story->isPlaying());
        // Thirty ticks take the story from 2 to 32; a second start would have set it back.
        h->tick(30);
        EXPECT_EQ(starter->frame(), 12) << "the starter rests on its last frame";
        EXPECT_FALSE(starter->isPlaying());
        EXPECT_EQ(story->frame(), 32) << "and starts nothing again";
        h->root().showFrame(2);  // leave the page and come back
        h->root().showFrame(1);
    }
}

}  // namespace
}  // namespace tt

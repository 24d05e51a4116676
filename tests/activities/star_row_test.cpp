// The success show of a game brings another of its dancers each time it starts, counting on from
// the last one shown, and comes to rest on its last frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/shape_puzzle.h"
#include "activities/star_row.h"
#include "content/resting_clip.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// A page (frame 1; frame 2 is another screen) with a 3-piece puzzle whose pieces lie on their
// shadows, so that a tap places each, and its success show; the show's dancers are the three
// frames of its child `dancer`, which stands in the show from frame 3 to 6 of 8.
const char* kShowsPage = R"(
root: Page
symbols:
  - name: Page
    frames: 2
    layers:
      - {name: one, symbol: Symbol37_2003, x: 0, y: 0, frames: [1, 1]}
  - name: Square
    layers: [{shape: {rect: [0, 0, 40, 40], fill: "#FF8800"}}]
  - name: Dot
    layers: [{shape: {rect: [0, 0, 10, 10], fill: "#FFCC00"}}]
  - name: Resting_Dancers
    frames: 3
  - name: Art_GoodShow
    frames: 8
    layers:
      - {name: dancer, symbol: Resting_Dancers, frames: [3, 6]}
  - name: Symbol37_2003
    layers:
      - {name: ShadowShapeA1, symbol: Square, x: 20, y: 20}
      - {name: ShadowShapeA2, symbol: Square, x: 120, y: 20}
      - {name: ShadowShapeA3, symbol: Square, x: 220, y: 20}
      - {name: shapeA1, symbol: Square, x: 20, y: 20}
      - {name: shapeA2, symbol: Square, x: 120, y: 20}
      - {name: shapeA3, symbol: Square, x: 220, y: 20}
      - {name: star1, symbol: Dot, x: 0, y: 0}
      - {name: star2, symbol: Dot, x: 12, y: 0}
      - {name: star3, symbol: Dot, x: 24, y: 0}
      - {name: goodM, symbol: Art_GoodShow, x: 400, y: 200}
)";

struct Shows {
    Shows() {
        registerShapePuzzles(registry);
        registerRestingClips(registry);
        h = test::StageHarness::fromText(kShowsPage, registry);
        h->root().showFrame(1);
    }
    Clip& show() const { return *h->clip("one/goodM"); }
    // The dancer of the show that a solve starts.
    int solveAndSee() {
        for (int k = 1; k <= 3; ++k) h->tap(40 + 100 * (k - 1), 40);
        Clip* dancer = h->clip("one/goodM/dancer");
        return dancer ? dancer->frame() : -1;
    }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
};

TEST(SuccessShow, EachShowBringsTheNextDancerCountingOnFromTheLastOneShown) {
    // goodDancer before the show, the dancer the show brings, goodDancer after it.
    struct Case {
        int before;
        int dancer;
    };
    const Case cases[] = {
        {0, 1},  {1, 2}, {2, 3}, {3, 1},  // a run of shows, round the three dancers
        {7, 2},                           // a count past the dancers goes round them
        {-4, 1},                          // a count below zero starts them again
    };
    for (const Case& c : cases) {
        Shows s;
        s.h->root().fields().setInt("goodDancer", c.before);
        EXPECT_EQ(s.solveAndSee(), c.dancer) << "after dancer " << c.before;
        EXPECT_EQ(s.h->root().fields().getInt("goodDancer"), c.dancer) << "after dancer " << c.before;
        EXPECT_FALSE(s.h->clip("one/goodM/dancer")->isPlaying());
    }
}

TEST(SuccessShow, ARunOfShowsOnOneStageNeverBringsTheSameDancerTwiceInARow) {
    Shows s;
    std::vector<int> seen;
    for (int run = 0; run < 4; ++run) {
        if (run > 0) {
            // Away and back to the page: a fresh puzzle, as a child who comes back finds it.
            s.h->root().showFrame(2);
            s.h->root().showFrame(1);
        }
        seen.push_back(s.solveAndSee());
        s.h->tick(10);
        EXPECT_EQ(s.show().frame(), 8) << "the show rests on its last frame";
        EXPECT_FALSE(s.show().isPlaying());
        EXPECT_EQ(s.h->clip("one/goodM/dancer"), nullptr) << "the dancer has left by the end";
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
}

TEST(SuccessShow, AShowWithoutDancersPlaysAndLeavesTheCountAlone) {
    const std::string dancer = "{name: dancer, symbol: Resting_Dancers, frames: [3, 6]}";
    std::string page = kShowsPage;
    page.replace(page.find(dancer), dancer.size(), "{shape: {rect: [0, 0, 30, 30], fill: \"#00AA00\"}}");
    BehaviourRegistry registry;
    registerShapePuzzles(registry);
    auto h = test::StageHarness::fromText(page, registry);
    h->root().showFrame(1);
    h->root().fields().setInt("goodDancer", 2);
    for (int k = 1; k <= 3; ++k) h->tap(40 + 100 * (k - 1), 40);
    EXPECT_EQ(h->clip("one/goodM")->frame(), 3);
    EXPECT_EQ(h->root().fields().getInt("goodDancer"), 2);
}

}  // namespace
}  // namespace tt

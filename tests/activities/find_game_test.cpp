// A find game counts the target pressed last when a finger is lifted over any target, each target
// once, and never plays the wrong sound; a tap on anything else gets a soft "not that one".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/find_game.h"
#include "content/resting_clip.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// Symbol65_2020 (5 targets) on the left, Symbol59copy_2070 (2 targets, its own sounds) on the
// right. Targets are 60 x 60 squares, 80 apart, on a row at y = 100 of each game.
const char* kFindPage = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: five, symbol: Symbol65_2020, x: 0, y: 0}
      - {name: two, symbol: Symbol59copy_2070, x: 500, y: 0}
  - name: Target
    layers: [{shape: {rect: [0, 0, 60, 60], fill: "#FF8800"}}]
  - name: Dot
    layers: [{shape: {rect: [0, 0, 10, 10], fill: "#FFCC00"}}]
  - name: Art_GoodShow
    frames: 6
  - name: Resting_Thing
    frames: 8
    layers: [{shape: {rect: [-20, -20, 40, 40], fill: "#88CC00"}}]
  - name: Resting_Puff
    frames: 6
    layers: [{frames: [2, 6], shape: {ellipse: [-10, -10, 20, 20], fill: "#FFFFFF"}}]
  - name: Hint
    layers: [{shape: {rect: [0, 0, 100, 30], fill: "#FFFFFF"}}]
  - name: Symbol65_2020
    layers:
      - {shape: {rect: [0, 0, 480, 400], fill: "#DDEEFF"}}
      - {name: thing1, symbol: Resting_Thing, x: 60, y: 300}
      - {name: thing2, symbol: Resting_Thing, x: 160, y: 300}
      - {name: hint, symbol: Hint, x: 300, y: 0}
      - {name: shapeA1, symbol: Target, x: 0, y: 100}
      - {name: shapeA2, symbol: Target, x: 80, y: 100}
      - {name: shapeA3, symbol: Target, x: 160, y: 100}
      - {name: shapeA4, symbol: Target, x: 240, y: 100}
      - {name: shapeA5, symbol: Target, x: 320, y: 100}
      - {name: star1, symbol: Dot, x: 0, y: 0}
      - {name: star2, symbol: Dot, x: 12, y: 0}
      - {name: star3, symbol: Dot, x: 24, y: 0}
      - {name: star4, symbol: Dot, x: 36, y: 0}
      - {name: star5, symbol: Dot, x: 48, y: 0}
      - {name: missMark, symbol: Resting_Puff}
      - {name: goodM, symbol: Art_GoodShow}
  - name: Symbol59copy_2070
    layers:
      - {shape: {rect: [0, 0, 280, 400], fill: "#FFEEDD"}}
      - {name: shapeA1, symbol: Target, x: 0, y: 100}
      - {name: shapeA2, symbol: Target, x: 80, y: 100}
      - {name: star1, symbol: Dot, x: 0, y: 0}
      - {name: star2, symbol: Dot, x: 12, y: 0}
      - {name: goodM, symbol: Art_GoodShow}
)";

struct Game {
    Game() {
        registerFindGames(registry);
        registerRestingClips(registry);
        h = test::StageHarness::fromText(kFindPage, registry);
        five = h->clip("five");
        two = h->clip("two");
        h->fakes.sound.events.clear();
    }
    const std::vector<std::string>& sounds() const { return h->fakes.sound.events; }
    // Stage point over target k of a game placed at x0.
    static Point over(double x0, int k) { return {x0 + (k - 1) * 80 + 30, 130}; }
    static constexpr Point Background{450, 300};
    int lit(Clip* game) const {
        int n = 0;
        for (int k = 1; game->child("star" + std::to_string(k)); ++k)
            n += game->child("star" + std::to_string(k))->visible();
        return n;
    }
    int found(Clip* game, int k) const { return game->fields().getInt("shapeAV" + std::to_string(k)); }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
    Clip* five = nullptr;
    Clip* two = nullptr;
};

const std::vector<std::string> kStar = {"stopAll", "stara1"};

TEST(FindGame, SetUpHidesTheRowAndZeroesEveryFlag) {
    Game g;
    ASSERT_TRUE(g.five && g.two);
    EXPECT_EQ(g.lit(g.five), 0);
    EXPECT_FALSE(g.five->child("goodM")->visible());
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(g.five->fields().has("shapeAV" + std::to_string(k)));
        EXPECT_EQ(g.found(g.five, k), 0);
    }
    EXPECT_EQ(g.five->fields().getInt("i"), 0);
}

TEST(FindGame, PressingTwoAndLiftingOverThreeCountsTwo) {
    Game g;
    g.h->stage.pointerPress(Game::over(0, 2));
    g.h->stage.pointerMove(Game::over(0, 3));
    g.h->stage.pointerRelease(Game::over(0, 3));
    EXPECT_EQ(g.found(g.five, 2), 1);
    EXPECT_EQ(g.found(g.five, 3), 0);
    EXPECT_EQ(g.five->fields().getInt("i"), 2);
    EXPECT_EQ(g.lit(g.five), 1);
    EXPECT_EQ(g.sounds(), kStar);
}

TEST(FindGame, ALiftOffEveryTargetDoesNothingAndALaterReleaseCountsTheTargetPressedLast) {
    Game g;
    g.h->stage.pointerPress(Game::over(0, 2));
    g.h->stage.pointerRelease(Game::Background);
    EXPECT_EQ(g.found(g.five, 2), 0);
    EXPECT_EQ(g.lit(g.five), 0);
    EXPECT_TRUE(g.sounds().empty());
    g.h->stage.pointerPress(Game::Background);
    g.h->stage.pointerRelease(Game::over(0, 5));
    EXPECT_EQ(g.found(g.five, 2), 1);
    EXPECT_EQ(g.found(g.five, 5), 0);
    EXPECT_EQ(g.sounds(), kStar);
}

TEST(FindGame, ASlideOntoATargetBeforeAnyPressDoesNothing) {
    Game g;
    g.h->stage.pointerPress(Game::Background);
    g.h->stage.pointerMove(Game::over(0, 4));
    g.h->stage.pointerRelease(Game::over(0, 4));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(g.found(g.five, k), 0);
    EXPECT_EQ(g.lit(g.five), 0);
    EXPECT_TRUE(g.sounds().empty());
}

TEST(FindGame, EachTargetCountsOnceAndTheLastFindBringsOnlyTheSuccess) {
    Game g;
    for (int k : {4, 4, 1, 5, 1, 2}) g.h->tap(Game::over(0, k).x, 130);
    EXPECT_EQ(g.lit(g.five), 4);
    EXPECT_FALSE(g.five->child("goodM")->visible());
    std::vector<std::string> expected;
    for (int n = 0; n < 4; ++n) expected.insert(expected.end(), kStar.begin(), kStar.end());
    EXPECT_EQ(g.sounds(), expected);
    g.h->tap(Game::over(0, 3).x, 130);
    expected.insert(expected.end(), {"stopAll", "good1"});
    EXPECT_EQ(g.sounds(), expected);
    Clip* good = g.five->childClip("goodM");
    EXPECT_TRUE(good->visible());
    EXPECT_EQ(good->frame(), 3);
    g.h->tap(Game::over(0, 3).x, 130);
    EXPECT_EQ(g.sounds(), expected);
}

TEST(FindGame, TheTwoTargetGamePlaysItsOwnStarAndSuccessSounds) {
    Game g;
    g.h->tap(Game::over(500, 2).x, 130);
    g.h->tap(Game::over(500, 2).x, 130);
    g.h->tap(Game::over(500, 1).x, 130);
    const std::vector<std::string> expected = {"stopAll", "starr", "stopAll", "goodd"};
    EXPECT_EQ(g.sounds(), expected);
    Clip* good = g.two->childClip("goodM");
    EXPECT_TRUE(good->visible());
    EXPECT_EQ(good->frame(), 3);
    EXPECT_TRUE(good->isPlaying());
    EXPECT_EQ(g.lit(g.five), 0);  // the other game on the page is untouched
}

TEST(FindGame, ATapOnAnythingElseGetsASoftNotThatOneAndNoStar) {
    // One after another on one game; "wobble" and "puff" are the frames of thing1 and missMark
    // after the tap (2: the answer starts; 1: nothing happened), heard the sounds since the last.
    struct Step {
        const char* what;
        Point at;   // stage point of the tap
        int ticks;  // before the tap
        std::vector<std::string> heard;
        int wobble, puff;
    };
    const Step steps[] = {
        {"a thing of the picture wobbles", {60, 300}, 0, {"find_miss"}, 2, 1},
        {"the same thing while it wobbles takes no tap", {60, 300}, 2, {}, 4, 1},
        {"the picture's own drawing: the puff there", {250, 360}, 0, {"find_miss"}, 4, 2},
        {"the puff while it plays takes no tap", {400, 380}, 1, {}, 5, 3},
        {"the hint is no miss", {320, 15}, 0, {}, 5, 3},
        {"the thing, at rest again, wobbles again", {60, 300}, 8, {"find_miss"}, 2, 1},
        {"a target counts, with no miss", Game::over(0, 1), 0, kStar, 2, 1},
    };
    Game g;
    for (const Step& s : steps) {
        g.h->tick(s.ticks);
        g.h->fakes.sound.events.clear();
        g.h->tap(s.at.x, s.at.y);
        EXPECT_EQ(g.sounds(), s.heard) << s.what;
        EXPECT_EQ(g.five->childClip("thing1")->frame(), s.wobble) << s.what;
        EXPECT_EQ(g.five->childClip("missMark")->frame(), s.puff) << s.what;
    }
    EXPECT_EQ(g.lit(g.five), 1);  // only the target's star
    // The puff stood where the finger was, in the game's own units.
    EXPECT_EQ(g.five->child("missMark")->x(), 250);
    EXPECT_EQ(g.five->child("missMark")->y(), 360);
    EXPECT_EQ(g.five->childClip("thing2")->frame(), 1);
}

TEST(FindGame, ASlideBetweenAThingAndATargetIsNoTapOfEither) {
    Game g;
    // From a target onto a thing: no miss, and no find either (the release is over no target).
    g.h->stage.pointerPress(Game::over(0, 2));
    g.h->stage.pointerRelease({160, 300});
    // From a thing onto a target: the target pressed last counts, as it always does.
    g.h->stage.pointerPress({60, 300});
    g.h->stage.pointerRelease(Game::over(0, 4));
    EXPECT_EQ(g.sounds(), kStar);
    EXPECT_EQ(g.found(g.five, 2), 1);
    EXPECT_EQ(g.found(g.five, 4), 0);
    EXPECT_EQ(g.five->childClip("thing1")->frame(), 1);
    EXPECT_EQ(g.five->childClip("thing2")->frame(), 1);
}

TEST(FindGame, AFinishedGameStillAnswersAMissButLightsNoMore) {
    Game g;
    for (int k = 1; k <= 5; ++k) g.h->tap(Game::over(0, k).x, 130);
    ASSERT_EQ(g.lit(g.five), 5);
    g.h->fakes.sound.events.clear();
    g.h->tap(160, 300);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"find_miss"});
    EXPECT_EQ(g.five->childClip("thing2")->frame(), 2);
    EXPECT_TRUE(g.five->child("goodM")->visible());
}

}  // namespace
}  // namespace tt

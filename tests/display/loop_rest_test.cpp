// A loop that rests stops on its frame 1 the first time it comes round to it once the stage has
// gone untouched long enough, plays on from there at the next touch, and leaves its rest to code
// that stops or plays it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/display/behaviour.h"
#include "platform/display/family.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

constexpr int kRestAfter = 6;  // ticks

const char* kContent = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: bg, shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: spin, symbol: Spin}
      - {name: other, symbol: Other}
  - name: Spin
    frames: 4
    layers: [{shape: {rect: [0, 0, 50, 50], fill: "#FF0000"}}]
  - name: Other
    frames: 4
)";

struct Resting : Behaviour {
    explicit Resting(Clip& self) : Behaviour(self) { self.restAfter(kRestAfter); }
};

struct Case {
    const char* name;
    std::function<void(StageHarness&)> steps;  // from the start, the spin on its frame 1, playing
    int frame;
    bool playing;
    bool resting;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void touch(StageHarness& h) { h.tap(700, 400); }
void key(StageHarness& h) { h.stage.keyDown(KeyEvent{}); }

// clang-format off
const Case kCases[] = {
    // passes of frame 1 at ticks 4 (4 untouched: too soon) and 8 (8: rests)
    {"ComesRoundTooSoonAndPlaysOn", [](StageHarness& h) { h.tick(5); }, 2, true, false},
    {"RestsAtTheFirstPassOfFrameOneWhenLongEnoughUntouched", [](StageHarness& h) { h.tick(8); }, 1, false, true},
    {"StaysAtRest", [](StageHarness& h) { h.tick(40); }, 1, false, true},
    // touched at tick 7: passes at 8 (1 since) and 12 (5) play on, 16 (9) rests
    {"ATouchPutsTheRestOff", [](StageHarness& h) { h.tick(7); touch(h); h.tick(8); }, 4, true, false},
    {"ATouchPutsTheRestOffUntilItIsLongEnough", [](StageHarness& h) { h.tick(7); touch(h); h.tick(9); }, 1, false, true},
    {"ATouchPlaysARestingLoopOnFromFrameOne", [](StageHarness& h) { h.tick(10); touch(h); h.tick(1); }, 2, true, false},
    {"AKeyIsATouch", [](StageHarness& h) { h.tick(10); key(h); h.tick(2); }, 3, true, false},
    {"AFurtherFingerIsATouch",
     [](StageHarness& h) { h.tick(10); h.stage.touchPress(2, {700, 400}); h.stage.touchRelease(2, {700, 400}); h.tick(1); },
     2, true, false},
    {"WokenItRestsAgainAfterAsLong", [](StageHarness& h) { h.tick(10); touch(h); h.tick(8); }, 1, false, true},
    {"StoppedByCodeATouchLeavesItStopped",
     [](StageHarness& h) { h.tick(10); h.clip("spin")->stop(); touch(h); h.tick(2); }, 1, false, false},
    {"PlayedByCodeItLeavesItsRest", [](StageHarness& h) { h.tick(10); h.clip("spin")->play(); h.tick(2); }, 3, true, false},
    {"MovedByCodeItPlaysFromThere",
     [](StageHarness& h) { h.tick(10); h.clip("spin")->playFrom(3); h.tick(1); }, 4, true, false},
};
// clang-format on

class LoopRest : public ::testing::TestWithParam<Case> {};

TEST_P(LoopRest, WhereTheLoopIs) {
    const Case& c = GetParam();
    BehaviourRegistry registry;
    registerBehaviour<Resting>(registry, "Spin");
    auto h = StageHarness::fromText(kContent, registry);
    c.steps(*h);
    const Clip* spin = h->clip("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->frame(), c.frame);
    EXPECT_EQ(spin->isPlaying(), c.playing);
    EXPECT_EQ(spin->resting(), c.resting);
    EXPECT_TRUE(h->clip("other")->isPlaying()) << "a loop that does not rest plays on";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopRest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Once every loop of a screen rests, nothing asks for ticks.
TEST(LoopRest, AScreenWhoseLoopsAllRestStopsAnimating) {
    BehaviourRegistry registry;
    registerBehaviour<Resting>(registry, "Spin");
    registerBehaviour<Resting>(registry, "Other");
    auto h = StageHarness::fromText(kContent, registry);
    EXPECT_TRUE(h->stage.isAnimating());
    h->tick(8);
    EXPECT_FALSE(h->stage.isAnimating());
    touch(*h);
    EXPECT_TRUE(h->stage.isAnimating());
}

}  // namespace
}  // namespace tt::test

// Self-contained clips move only themselves: switches stay on frame 2, one-shots run to their stop
// frame or round to frame 1; only sprite45_136 silences first.
#include "content/self_contained_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stage_harness.h"

namespace tt {
namespace {

using Events = std::vector<std::string>;

struct Member {
    const char* cls;
    bool button;  // child a is a plain button
    bool isSwitch;
    bool silences;  // a tap stops all sounds first
    int restsOn;    // frame it comes to rest on after a tap and a long run
};

const Member kMembers[] = {
    {"Symbol101_571", false, true, false, 2},     {"Symbolb4copy3_2099", false, true, false, 2},
    {"Symbolb4copy_2021", false, true, false, 2}, {"Symbol11_219", false, false, false, 1},
    {"Symbol68_1968", true, false, false, 1},     {"sprite45_136", false, false, true, 1},
    {"Symbol42_2041", false, false, false, 34},   {"Symbol25copy_2071", false, false, false, 71},
    {"Symbol17_1988", false, false, false, 286},
};

constexpr int kFrames = 300;

struct Page {
    explicit Page(const Member& m) {
        registerSelfContainedClips(registry);
        const std::string yaml = std::string(R"(
root: Page
symbols:
  - name: Page
    layers: [{name: toy, symbol: )") +
                                 m.cls + R"(}]
  - {name: CtlClip, layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: CtlButton, kind: button, up: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - name: )" + m.cls + R"(
    frames: 300
    sounds: {2: [toySound]}
    layers: [{name: a, symbol: )" +
                                 (m.button ? "CtlButton" : "CtlClip") + "}]\n";
        h = test::StageHarness::fromText(yaml, registry);
        toy = h->clip("toy");
    }
    Events take() {
        Events e = h->fakes.sound.events;
        h->fakes.sound.events.clear();
        return e;
    }
    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
    Clip* toy = nullptr;
};

TEST(SelfContainedClip, EachMemberRestsOnFrameOneThenComesToRestWhereItsKindSays) {
    for (const Member& m : kMembers) {
        Page p(m);
        ASSERT_NE(p.toy, nullptr) << m.cls;
        p.h->tick(5);
        EXPECT_EQ(p.toy->frame(), 1) << m.cls;
        p.h->fakes.sound.events.push_back("playing");  // a sound that plays before the tap
        p.h->tap(40, 40);
        Events expected{"playing"};
        if (m.silences) expected.push_back("stopAll");
        expected.push_back("toySound");
        EXPECT_EQ(p.take(), expected) << m.cls;
        EXPECT_EQ(p.toy->frame(), 2) << m.cls;
        EXPECT_EQ(p.toy->isPlaying(), !m.isSwitch) << m.cls;
        p.h->tick(kFrames + 10);
        EXPECT_EQ(p.toy->frame(), m.restsOn) << m.cls;
        EXPECT_FALSE(p.toy->isPlaying()) << m.cls;
    }
}

TEST(SelfContainedClip, TapDuringTheRunRestartsAOneShotAndASecondTapLeavesASwitchOnFrameTwo) {
    for (const Member& m : kMembers) {
        Page p(m);
        p.h->tap(40, 40);
        p.h->tick(20);
        p.take();
        p.h->tap(40, 40);
        EXPECT_EQ(p.toy->frame(), 2) << m.cls;
        // A switch already shows frame 2: showing it again runs nothing and sounds nothing.
        EXPECT_EQ(p.take().empty(), m.isSwitch) << m.cls;
    }
}

TEST(SelfContainedClip, OneShotStoppedOnItsStopFramePlaysAgainOnATap) {
    Page p(kMembers[6]);  // Symbol42_2041, stop frame 34
    p.h->tap(40, 40);
    p.h->tick(60);
    ASSERT_EQ(p.toy->frame(), 34);
    p.h->tap(40, 40);
    EXPECT_EQ(p.toy->frame(), 2);
    EXPECT_TRUE(p.toy->isPlaying());
}

TEST(SelfContainedClip, SwitchPlayedPastFrameTwoSilencesAtFrameTwentyFive) {
    Page p(kMembers[2]);  // Symbolb4copy_2021
    p.toy->playFrom(3);   // by other means than its tap
    p.take();
    p.h->tick(21);
    EXPECT_EQ(p.toy->frame(), 24);
    EXPECT_TRUE(p.take().empty());
    p.h->tick();
    EXPECT_EQ(p.take(), (Events{"stopAll"}));
}

}  // namespace
}  // namespace tt

// The timeline rules: which frame actions run, in which order, and which children live, for
// playing, jumps, wrapping, nested jumps and runs of frames.
#include <gtest/gtest.h>

#include "recorder.h"
#include "support/change_count.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

using Entries = std::vector<std::string>;

struct Case {
    const char* name;
    std::map<std::string, std::function<void(Clip&)>> scripts;  // run when the entry is logged
    std::function<void(StageHarness&)> steps;                   // after start; the log is cleared first
    Entries expected;
    std::vector<std::string> sounds;
    int frame;
    bool playing;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TimelineRules : public ::testing::TestWithParam<Case> {};

TEST_P(TimelineRules, ActionsChildrenAndSounds) {
    const Case& c = GetParam();
    RecorderLog log;
    log.scripts = c.scripts;
    BehaviourRegistry registry;
    registerRecorder(registry, {"Movie", "Kid", "Grandkid", "Still"}, log);
    StageHarness h("timeline_basic.yaml", registry);
    log.entries.clear();
    h.fakes.sound.events.clear();
    c.steps(h);
    EXPECT_EQ(log.entries, c.expected);
    EXPECT_EQ(h.fakes.sound.events, c.sounds);
    EXPECT_EQ(h.root().frame(), c.frame);
    EXPECT_EQ(h.root().isPlaying(), c.playing);
}

void stopAt(Clip& c) { c.stop(); }

// The cases keep their layout by hand, each in a few lines.
// clang-format off
const Case kCases[] = {
    {"TickAdvancesParentsFirstAndNewChildrenWait", {}, [](StageHarness& h) { h.tick(); },
     // the root enters 2 (b is made: its child first, then b), then a and a.g advance; b does not
     {"b.g@1", "b@1", "root@2", "a@2", "a.g@2"}, {"beep"}, 2, true},
    {"JumpToShownFrameRunsNothing", {}, [](StageHarness& h) { h.root().showFrame(1); }, {}, {}, 1, false},
    {"PlayFromShownFrameOnlyPlays", {{"root@1", stopAt}},
     [](StageHarness& h) { h.root().playFrom(1); }, {}, {}, 1, true},
    {"ShowFrameAndStop", {}, [](StageHarness& h) { h.root().showFrame(3); },
     {"b.g@1", "b@1", "root@3"}, {}, 3, false},
    {"PlayFromFrameRunsItsSounds", {}, [](StageHarness& h) { h.root().playFrom(5); },
     {"root@5"}, {"boop"}, 5, true},
    {"NextAndPreviousFrameStop", {},
     [](StageHarness& h) {
         h.root().nextFrame();
         h.root().prevFrame();
     },
     {"b.g@1", "b@1", "root@2", "root@1"}, {"beep"}, 1, false},
    {"NextFrameOnLastFrameOnlyStops", {{"root@6", stopAt}},
     [](StageHarness& h) {
         h.root().showFrame(6);
         h.root().nextFrame();
     },
     {"root@6"}, {}, 6, false},
    {"WrapPastLastFrameRunsFrameOneAgainAndKeepsPlaying", {},
     [](StageHarness& h) {
         h.root().playFrom(6);
         h.tick();
     },
     // frame 1 makes fresh children: a (with its g) and m
     {"root@6", "a.g@1", "a@1", "m@1", "root@1"}, {}, 1, true},
    {"JumpInsideActionSkipsTheFrameAndItsSounds", {{"root@2", [](Clip& c) { c.showFrame(4); }}},
     [](StageHarness& h) { h.tick(); },
     {"b.g@1", "b@1", "root@2", "root@4"}, {}, 4, false},
    {"ChildActionJumpingTheParentStopsTheParentsOldFrame",
     {{"b@1", [](Clip& c) { c.parent() && c.root() ? c.root()->showFrame(3) : void(); }}},
     [](StageHarness& h) { h.root().showFrame(2); },
     {"b.g@1", "b@1", "root@3"}, {}, 3, false},
    {"LabelJump", {}, [](StageHarness& h) { h.root().showFrame("third"); },
     {"b.g@1", "b@1", "root@3"}, {}, 3, false},
    {"UnknownLabelIgnored", {{"root@1", stopAt}},
     [](StageHarness& h) { h.root().playFrom("nowhere"); }, {}, {}, 1, false},
    {"FrameNumbersAreClamped", {}, [](StageHarness& h) { h.root().showFrame(99); }, {"root@6"}, {}, 6, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TimelineRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimelineStart, ChildrenEnterFrameOneBeforeTheirParentsAction) {
    RecorderLog log;
    BehaviourRegistry registry;
    registerRecorder(registry, {"Movie", "Kid", "Grandkid", "Still"}, log);
    StageHarness h("timeline_basic.yaml", registry);
    EXPECT_EQ(log.entries, (Entries{"a.g@1", "a@1", "s@1", "m@1", "root@1"}));
    ASSERT_NE(h.find("a/g"), nullptr);
    EXPECT_EQ(h.root().children().size(), 4u);  // bg, a, s, m
}

TEST(TimelineStart, OneFrameClipThatPlaysDoesNotRerunItsAction) {
    RecorderLog log;
    BehaviourRegistry registry;
    registerRecorder(registry, {"Still"}, log);
    StageHarness h("timeline_basic.yaml", registry);
    EXPECT_TRUE(h.clip("s")->isPlaying());
    h.tick(3);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "s@1"), 1);
}

// A child keeps its identity, frame and listeners inside its run, moving backwards as well; leaving
// the run removes it and coming back makes a fresh one on frame 1.
TEST(TimelineRuns, ChildIdentityInsideRunFreshOnReentry) {
    BehaviourRegistry registry;
    StageHarness h("timeline_basic.yaml", registry);
    h.root().showFrame(4);
    Clip* b = h.clip("b");
    ASSERT_NE(b, nullptr);
    b->showFrame(3);
    b->on(EventType::Click, "k", [](PointerEvent&) {});
    h.root().showFrame(2);
    EXPECT_EQ(h.clip("b"), b);
    EXPECT_EQ(b->frame(), 3);
    EXPECT_TRUE(b->hasListener(EventType::Click));
    std::weak_ptr<DisplayObject> old = b->weak_from_this();
    h.root().showFrame(5);
    EXPECT_EQ(h.find("b"), nullptr);
    EXPECT_TRUE(old.expired());
    h.root().showFrame(3);
    Clip* fresh = h.clip("b");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->frame(), 1);
    EXPECT_FALSE(fresh->hasListener(EventType::Click));
}

TEST(TimelineRuns, ChildrenKeepDepthOrderAndAddedChildrenStay) {
    BehaviourRegistry registry;
    StageHarness h("timeline_basic.yaml", registry);
    auto extra = std::make_shared<Clip>(*h.library->find("Still"));
    extra->setName("extra");
    h.root().addChild(extra);
    h.root().showFrame(2);  // b joins between a and s
    std::vector<std::string> names;
    for (const auto& c : h.root().children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bg", "a", "b", "s", "m", "extra"}));
    h.root().showFrame(6);
    names.clear();
    for (const auto& c : h.root().children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bg", "s", "extra"}));
}

TEST(TimelineRuns, ChildRemovedByCodeIsNotRemadeInsideItsRun) {
    BehaviourRegistry registry;
    StageHarness h("timeline_basic.yaml", registry);
    h.root().removeChild(h.find("a"));
    h.root().showFrame(2);
    EXPECT_EQ(h.find("a"), nullptr);
    h.root().showFrame(5);
    h.root().showFrame(1);
    EXPECT_NE(h.find("a"), nullptr);
}

// Static placements take their transform once, so code may move them; animated ones follow their
// keys on every frame.
TEST(TimelineRuns, KeyframesTweenOnlyAnimatedPlacements) {
    BehaviourRegistry registry;
    StageHarness h("timeline_basic.yaml", registry);
    h.root().showFrame(2);
    DisplayObject* b = h.find("b");
    EXPECT_DOUBLE_EQ(b->x(), 100);
    b->setX(250);
    EXPECT_DOUBLE_EQ(h.find("m")->x(), 100);  // a quarter of the way from frame 1 to 5
    h.root().showFrame(3);
    EXPECT_DOUBLE_EQ(b->x(), 250);
    EXPECT_DOUBLE_EQ(h.find("m")->x(), 200);
    h.find("m")->setX(7);
    h.root().showFrame(5);
    EXPECT_DOUBLE_EQ(h.find("m")->x(), 400);
}

TEST(TimelineJumps, RunawayChainIsCutWithOneLogLine) {
    RecorderLog log;
    // frames 2 and 3 jump to each other for ever
    log.scripts["root@2"] = [](Clip& c) { c.showFrame(3); };
    log.scripts["root@3"] = [](Clip& c) { c.showFrame(2); };
    BehaviourRegistry registry;
    registerRecorder(registry, {"Movie"}, log);
    StageHarness h("timeline_basic.yaml", registry);
    h.fakes.host.logs.clear();
    h.root().showFrame(2);
    EXPECT_EQ(h.fakes.host.logs.size(), 1u);
    EXPECT_LE(log.entries.size(), static_cast<std::size_t>(Stage::MaxJumpDepth) + 2);
    int f = h.root().frame();
    EXPECT_TRUE(f == 2 || f == 3);
    h.fakes.host.logs.clear();
    h.root().showFrame(1);  // a later chain is cut and logged again
    h.root().showFrame(3);
    EXPECT_EQ(h.fakes.host.logs.size(), 1u);
}

// Removing a clip during the tick (here: the root leaves a's run) keeps it from advancing.
TEST(TimelineTick, ClipsRemovedDuringTheTickAreNotAdvanced) {
    RecorderLog log;
    log.scripts["root@2"] = [](Clip& c) { c.showFrame(5); };
    BehaviourRegistry registry;
    registerRecorder(registry, {"Movie", "Kid", "Grandkid"}, log);
    StageHarness h("timeline_basic.yaml", registry);
    log.entries.clear();
    h.tick();
    EXPECT_EQ(log.entries, (Entries{"b.g@1", "b@1", "root@2", "root@5"}));
}

TEST(TimelineTick, AnimatingOnlyWhileSomethingPlaysManyFrames) {
    BehaviourRegistry registry;
    StageHarness h("timeline_basic.yaml", registry);
    EXPECT_TRUE(h.stage.isAnimating());
    h.root().stop();
    h.clip("a")->stop();
    h.clip("a/g")->stop();
    EXPECT_FALSE(h.stage.isAnimating());  // s and m play, but have one frame
    ChangeCount changes(h.stage);
    h.tick(3);
    EXPECT_FALSE(changes.any());
    h.find("a")->setY(3);
    EXPECT_TRUE(changes.any());
}

TEST(TimelineSounds, FrameSoundsStartAfterTheAction) {
    RecorderLog log;
    BehaviourRegistry registry;
    registerRecorder(registry, {"Movie"}, log);
    log.scripts["root@2"] = [&](Clip& c) {
        c.stage()->services().sound->play("from-action");
    };
    StageHarness h("timeline_basic.yaml", registry);
    h.tick();
    EXPECT_EQ(h.fakes.sound.events, (std::vector<std::string>{"from-action", "beep"}));
}

}  // namespace
}  // namespace tt::test

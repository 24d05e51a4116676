// Pointer and key input: what the pointer hits, the order in which listeners run, clicks, drags,
// buttons' states and sounds, and cancelling a key.
#include <gtest/gtest.h>

#include "platform/display/button.h"
#include "support/change_count.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

// Builds a stage from input_basic.yaml, feeds it pointer and key calls, and compares what was hit,
// logged, moved or played with fixed expectations. Each test makes its own registry and harness,
// so no listener, drag or button state carries over into the next. Hits are compared as text
// through nameOf, which gives "none" for null and "root" for an object without a parent, so a miss
// is reported as a readable name. Delivery order is checked with Recorder, whose single log is
// shared by the objects and the stage it listens to.
std::string nameOf(const DisplayObject* o) {
    if (!o) return "none";
    if (!o->parent()) return "root";
    return o->name();
}

// The name also becomes the suffix of the generated test, so it must be unique and made of
// letters, digits or underscores. The point is in stage coordinates.
struct HitCase {
    const char* name;
    Point p;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// HitCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, TopmostDrawnShapeTakesThePointer) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    EXPECT_EQ(nameOf(h.stage.hitTest(GetParam().p)), GetParam().expected);
}

// The first two rows probe the same clip: (115, 115) lies where inner covers box, (150, 150) where
// only box is. CircleBoundsCornerMisses picks a point within the circle's bounding box but outside
// the circle, so a test by bounds alone would fail there.
const HitCase kHits[] = {
    {"ChildOverParent", {115, 115}, "inner"},
    {"ParentAroundChild", {150, 150}, "box"},
    {"CircleInside", {450, 150}, "disc"},
    {"CircleBoundsCornerMisses", {405, 105}, "root"},
    {"HiddenClipTakesNothing", {150, 350}, "root"},
    {"ButtonHitState", {610, 310}, "key"},
    {"ButtonDrawnButOutsideHitState", {670, 310}, "root"},
    {"StrokeOnly", {350, 303}, "root"},  // a stroked ring is a root leaf: the root takes it
    {"OffStage", {900, 900}, "none"},
};

// Names each case after its row, giving for example
// Cases/HitTest.TopmostDrawnShapeTakesThePointer/CircleInside instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitTestSwitches, MouseDisabledAndMasksPassThePointerOn) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    // Switching off box switches off its children too: the point is over inner, yet the root takes
    // it.
    h.find("box")->setMouseEnabled(false);
    EXPECT_EQ(nameOf(h.stage.hitTest({115, 115})), "root");
    h.find("box")->setMouseEnabled(true);
    // the disc masks the box: the box takes the pointer only where the disc is, the disc never
    h.find("box")->setX(400);
    // With x at 400 the box lies over the disc. setMask is given a shared pointer, while find
    // returns a raw one, hence shared_from_this.
    h.find("box")->setMask(h.find("disc")->shared_from_this());
    EXPECT_EQ(nameOf(h.stage.hitTest({450, 150})), "box");
    // The mask counts by its drawn shape: this is the corner point that misses the circle in the
    // table above.
    EXPECT_EQ(nameOf(h.stage.hitTest({405, 105})), "root");
}

// Records "type:object" for listeners on the named objects and on the whole stage.
struct Recorder {
    std::vector<std::string> log;
    // The lambdas hold this recorder's address, so it must stay in place for as long as events are
    // delivered. One key, "rec", serves everywhere because keys are told apart per object and per
    // event type.
    void listen(DisplayObject& o, const std::string& name) {
        for (auto [type, label] : {std::pair{EventType::Press, "press"}, std::pair{EventType::Release, "release"},
                                   std::pair{EventType::Click, "click"}})
            o.on(type, "rec", [this, name, label = std::string(label)](PointerEvent& e) {
                // e.target is the object that was hit, not the one listening, so a press on inner
                // heard by box is logged as "press:box<inner".
                log.push_back(label + ":" + name + "<" + nameOf(e.target));
            });
    }
    // Click is not listened for here, so a log never holds a click entry for the stage.
    void listenStage(Stage& s) {
        for (auto [type, label] : {std::pair{EventType::Press, "press"}, std::pair{EventType::Release, "release"},
                                   std::pair{EventType::Leave, "leave"}, std::pair{EventType::Enter, "enter"}})
            s.on(type, "rec", [this, label = std::string(label)](PointerEvent&) { log.push_back(label + ":stage"); });
    }
};

// Press climbs from inner through box to root and then reaches the stage; release takes the same
// path, and the click starts only after the release has reached the stage.
TEST(PointerEvents, TapBubblesThenStageThenClick) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    Recorder r;
    r.listenStage(h.stage);
    r.listen(*h.find("box/inner"), "inner");
    r.listen(*h.find("box"), "box");
    r.listen(h.root(), "root");
    EXPECT_EQ(nameOf(h.tap(115, 115)), "inner");
    EXPECT_EQ(r.log, (std::vector<std::string>{"press:inner<inner", "press:box<inner", "press:root<inner",
                                               "press:stage", "release:inner<inner", "release:box<inner",
                                               "release:root<inner", "release:stage", "click:inner<inner",
                                               "click:box<inner", "click:root<inner"}));
}

// Release goes to whatever is under the pointer at that moment, here the disc. As the press was on
// the box, neither object gets a click.
TEST(PointerEvents, ReleaseElsewhereIsDeliveredThereWithoutClick) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    Recorder r;
    r.listen(*h.find("box"), "box");
    r.listen(*h.find("disc"), "disc");
    h.stage.pointerPress({150, 150});
    h.stage.pointerRelease({450, 150});
    EXPECT_EQ(r.log, (std::vector<std::string>{"press:box<box", "release:disc<disc"}));
}

TEST(PointerEvents, StopPropagationEndsBubblingAndSkipsTheStage) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    Recorder r;
    r.listenStage(h.stage);
    r.listen(h.root(), "root");
    // The press hits box itself, so this runs before root and the stage, and both must stay out of
    // the log.
    h.find("box")->on(EventType::Press, "stop", [](PointerEvent& e) { e.stopPropagation(); });
    h.stage.pointerPress({150, 150});
    EXPECT_EQ(r.log, std::vector<std::string>{});
}

// The handlers are identical, so this shows that one of the three runs, not which one is kept.
TEST(PointerEvents, SameHandlerKeyRegisteredTwiceRunsOnce) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    int objectCalls = 0, stageCalls = 0;
    for (int i = 0; i < 3; ++i) {
        h.find("box")->on(EventType::Press, "same", [&](PointerEvent&) { ++objectCalls; });
        h.stage.on(EventType::Press, "same", [&](PointerEvent&) { ++stageCalls; });
    }
    h.stage.pointerPress({150, 150});
    EXPECT_EQ(objectCalls, 1);
    EXPECT_EQ(stageCalls, 1);
    h.find("box")->off(EventType::Press, "same");
    h.stage.off(EventType::Press, "same");
    h.stage.pointerPress({150, 150});
    // The sum stays at the 1 + 1 of the first press, so off has removed both handlers.
    EXPECT_EQ(objectCalls + stageCalls, 2);
}

TEST(PointerEvents, LeaveAndEnterReachTheStage) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    Recorder r;
    r.listenStage(h.stage);
    h.stage.pointerLeave();
    EXPECT_FALSE(h.stage.pointerInside());
    h.stage.pointerEnter({5, 6});
    EXPECT_TRUE(h.stage.pointerInside());
    EXPECT_DOUBLE_EQ(h.stage.pointer().x, 5);
    EXPECT_EQ(r.log, (std::vector<std::string>{"leave:stage", "enter:stage"}));
}

// A listener that removes its own object (a page change on press) must not break delivery.
TEST(PointerEvents, ListenerRemovingTheTargetIsSafe) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    int rootPresses = 0, innerPresses = 0;
    // inner's own listener takes its parent off the display: the box's listener no longer runs
    h.find("box/inner")->on(EventType::Press, "drop", [&](PointerEvent&) {
        ++innerPresses;
        // Taking box away also takes inner off the display, while inner's listener is still
        // running and box and root are still ahead in the delivery.
        h.root().removeChild(h.find("box"));
    });
    h.find("box")->on(EventType::Press, "gone", [&](PointerEvent&) { ADD_FAILURE() << "box is off the display"; });
    h.root().on(EventType::Press, "count", [&](PointerEvent&) { ++rootPresses; });
    // Root is still on the display and so still gets its press, but the call returns null instead
    // of an object that has left.
    EXPECT_EQ(h.stage.pointerPress({115, 115}), nullptr);  // the target is gone
    EXPECT_EQ(innerPresses, 1);
    EXPECT_EQ(rootPresses, 1);
    EXPECT_EQ(h.find("box"), nullptr);
    // The pressed object no longer exists on the stage; the release has to get through without it.
    h.stage.pointerRelease({115, 115});
}

TEST(Drag, FollowsThePointerKeepingThePressOffset) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    DisplayObject* box = h.find("box");
    box->on(EventType::Press, "drag", [&](PointerEvent&) { h.stage.startDrag(*box); });
    // The box starts at (100, 100), so the press holds it at offset (20, 30). Moving to (220, 230)
    // therefore puts it at (200, 200).
    h.stage.pointerPress({120, 130});
    EXPECT_EQ(h.stage.dragging(), box);
    // Created after the press, so that the change it reports comes from the move.
    ChangeCount changes(h.stage);
    h.stage.pointerMove({220, 230});
    EXPECT_DOUBLE_EQ(box->x(), 200);
    EXPECT_DOUBLE_EQ(box->y(), 200);
    EXPECT_TRUE(changes.any());
    h.stage.pointerMove({-500, 1000});  // no bounds
    EXPECT_DOUBLE_EQ(box->x(), -520);
    EXPECT_DOUBLE_EQ(box->y(), 970);
    h.stage.stopDrag();
    // A drag still active would put x at 0 - 20 = -20.
    h.stage.pointerMove({0, 0});
    EXPECT_DOUBLE_EQ(box->x(), -520);
    EXPECT_EQ(h.stage.dragging(), nullptr);
}

TEST(Drag, InsideAScaledParentUsesTheParentsCoordinates) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    DisplayObject* box = h.find("box");
    box->setScaleX(2);
    box->setScaleY(2);
    DisplayObject* inner = h.find("box/inner");  // at stage (120, 120), 40 x 40
    h.stage.pointerPress({130, 130});
    h.stage.startDrag(*inner);
    // In the box's coordinates the press is at (15, 15), 5 units into inner, which sits at (10,
    // 10). The new point is ((150 - 100) / 2, (170 - 100) / 2) = (25, 35), and less the offset of
    // 5 that gives (20, 30).
    h.stage.pointerMove({150, 170});
    EXPECT_DOUBLE_EQ(inner->x(), 20);
    EXPECT_DOUBLE_EQ(inner->y(), 30);
}

TEST(Buttons, PressPlaysTheDownSoundAndStatesFollowThePointer) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    // The cast is unchecked, so "key" must be a button in the YAML file.
    auto* key = static_cast<Button*>(h.find("key"));
    h.stage.pointerMove({610, 310});
    EXPECT_EQ(key->state(), Button::State::Over);
    h.stage.pointerPress({610, 310});
    EXPECT_EQ(key->state(), Button::State::Down);
    EXPECT_EQ(h.fakes.sound.events, std::vector<std::string>{"note_c4"});
    h.stage.pointerRelease({610, 310});
    EXPECT_EQ(key->state(), Button::State::Over);
    h.stage.pointerMove({10, 10});
    EXPECT_EQ(key->state(), Button::State::Up);
    // No move comes first: the pointer was last at (10, 10), and the press alone has to bring it
    // onto the key and play the sound again.
    h.stage.pointerPress({610, 310});
    h.stage.pointerRelease({10, 10});  // released elsewhere: the sound of the press stays
    EXPECT_EQ(key->state(), Button::State::Up);
    EXPECT_EQ(h.fakes.sound.events, (std::vector<std::string>{"note_c4", "note_c4"}));
}

// Back and Menu each reach both listeners, while "q" stops after the first, which gives the five
// log entries.
TEST(Keys, ListenersInOrderCancelAndStop) {
    BehaviourRegistry registry;
    StageHarness h("input_basic.yaml", registry);
    std::vector<std::string> log;
    h.stage.onKey("first", [&](KeyEvent& e) {
        log.push_back("first");
        // Cancelling makes keyDown return true but does not keep later listeners from running.
        if (e.key == Key::Back) e.preventDefault();
        // Stopping is separate from cancelling: "second" is skipped, yet keyDown still returns
        // false.
        if (e.text == "q") e.stopImmediatePropagation();
    });
    h.stage.onKey("second", [&](KeyEvent&) { log.push_back("second"); });
    // A key already in use keeps its first handler and its place in the order, so "again" is never
    // logged.
    h.stage.onKey("first", [&](KeyEvent&) { log.push_back("again"); });
    EXPECT_TRUE(h.stage.hasKeyListener("first"));
    EXPECT_TRUE(h.stage.keyDown({Key::Back}));
    EXPECT_FALSE(h.stage.keyDown({Key::Menu}));
    EXPECT_FALSE(h.stage.keyDown({Key::Other, "q"}));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "second", "first"}));
}

}  // namespace
}  // namespace tt::test

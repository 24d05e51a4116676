// Further fingers (touch points other than the pointer) press and release plain buttons only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/button.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

// Two keys in a panel (frame 1 of the root only), and a clip beside them that a press would drag.
const char* kKeys = R"(
root: Board
symbols:
  - name: Board
    frames: 2
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: panel, symbol: Panel, frames: [1, 1]}
      - {name: piece, symbol: Piece, x: 600, y: 100}
  - name: Panel
    layers:
      - {name: k1, symbol: Key1, x: 100, y: 100}
      - {name: k2, symbol: Key2, x: 300, y: 100}
  - {name: Key1, kind: button, sound: n1, up: [{shape: {rect: [0, 0, 150, 200], fill: "#EEEEEE"}}]}
  - {name: Key2, kind: button, sound: n2, up: [{shape: {rect: [0, 0, 150, 200], fill: "#EEEEEE"}}]}
  - name: Piece
    layers: [{shape: {rect: [0, 0, 100, 100], fill: "#FF0000"}}]
)";

// Press and Release drive the pointer, the Touch ones a further finger told apart by its id, and
// LeavePage turns the root to frame 2, where the panel with both keys no longer stands.
enum class Op { Press, Release, TouchPress, TouchMove, TouchRelease, TouchCancel, LeavePage };

struct Step {
    Op op;
    // TouchCancel and LeavePage read no point, so their rows leave x and y at 0.
    double x = 0, y = 0;
    int id = 1;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> clicks;
    std::vector<std::string> sounds;
    int stagePresses;
    Button::State k2;  // the second key's look at the end
};

// On the stage k1 covers x 100 to 250 and k2 x 300 to 450, both y 100 to 300, and the piece covers
// 600 to 700 by 100 to 200. So (150, 200) is on k1, (350, 200) and (360, 210) are on k2, and (350,
// 400) is below both.
const Case kCases[] = {
    {"a second finger taps k2 while the pointer holds k1",
     {{Op::Press, 150, 200},
      {Op::TouchPress, 350, 200},
      {Op::TouchRelease, 350, 200},
      {Op::Release, 150, 200}},
     {"k2", "k1"},
     {"n1", "n2"},
     1,
     Button::State::Up},
    {"held by a finger, k2 is drawn pressed",
     {{Op::TouchPress, 350, 200}},
     {},
     {"n2"},
     0,
     Button::State::Down},
    {"a finger lifted off its key is no tap",
     {{Op::TouchPress, 350, 200}, {Op::TouchRelease, 350, 400}},
     {},
     {"n2"},
     0,
     Button::State::Up},
    {"a finger lifted on the other key is no tap either",
     {{Op::TouchPress, 350, 200}, {Op::TouchMove, 150, 200}, {Op::TouchRelease, 150, 200}},
     {},
     {"n2"},
     0,
     Button::State::Up},
    {"off its key and back, then lifted on it: a tap",
     {{Op::TouchPress, 350, 200},
      {Op::TouchMove, 350, 400},
      {Op::TouchMove, 360, 210},
      {Op::TouchRelease, 360, 210}},
     {"k2"},
     {"n2"},
     0,
     Button::State::Up},
    {"two further fingers, each its own tap",
     {{Op::TouchPress, 150, 200, 1},
      {Op::TouchPress, 350, 200, 2},
      {Op::TouchRelease, 350, 200, 2},
      {Op::TouchRelease, 150, 200, 1}},
     {"k2", "k1"},
     {"n1", "n2"},
     0,
     Button::State::Up},
    {"a finger on a clip that is not a plain button reaches nothing",
     {{Op::TouchPress, 650, 150}, {Op::TouchMove, 700, 300}, {Op::TouchRelease, 700, 300}},
     {},
     {},
     0,
     Button::State::Up},
    {"a cancelled finger lets its key up without a tap",
     {{Op::TouchPress, 350, 200}, {Op::TouchCancel}, {Op::TouchRelease, 350, 200}},
     {},
     {"n2"},
     0,
     Button::State::Up},
    {"a finger whose key left the display before it lifted",
     {{Op::TouchPress, 350, 200}, {Op::LeavePage}, {Op::TouchRelease, 350, 200}},
     {},
     {"n2"},
     0,
     Button::State::Up},
};

// Each row gets its own stage, so no held key or finger carries over; the steps run in order
// without a tick between them, and the totals are compared only at the end.
TEST(TouchPoints, FurtherFingersPressAndReleasePlainButtonsOnly) {
    BehaviourRegistry registry;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto h = StageHarness::fromText(kKeys, registry);
        // Board has two frames and the panel only on the first, so the root is held there until a
        // LeavePage step moves it.
        h->root().stop();
        std::vector<std::string> clicks;
        int stagePresses = 0, panelPresses = 0, piecePresses = 0;
        auto* k2 = static_cast<Button*>(h->find("panel/k2"));
        ASSERT_NE(k2, nullptr);
        // LeavePage takes the panel off the display, yet k2->state() is read after the steps; this
        // shared pointer keeps the key alive until then.
        auto keep = k2->shared_from_this();
        // The handler copies k, which changes with the loop, and refers to clicks, which lives
        // until the row is done.
        for (const char* k : {"k1", "k2"})
            h->find(std::string("panel/") + k)->on(EventType::Click, "count", [&clicks, k](PointerEvent&) {
                clicks.push_back(k);
            });
        h->find("panel")->on(EventType::Press, "count", [&](PointerEvent&) { ++panelPresses; });
        h->find("piece")->on(EventType::Press, "drag", [&](PointerEvent&) {
            ++piecePresses;
            h->stage.startDrag(*h->find("piece"));
        });
        h->stage.on(EventType::Press, "count", [&](PointerEvent&) { ++stagePresses; });
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::Press:
                    h->stage.pointerPress({s.x, s.y});
                    break;
                case Op::Release:
                    h->stage.pointerRelease({s.x, s.y});
                    break;
                case Op::TouchPress:
                    h->stage.touchPress(s.id, {s.x, s.y});
                    break;
                case Op::TouchMove:
                    h->stage.touchMove(s.id, {s.x, s.y});
                    break;
                case Op::TouchRelease:
                    h->stage.touchRelease(s.id, {s.x, s.y});
                    break;
                case Op::TouchCancel:
                    h->stage.touchCancel(s.id);
                    break;
                case Op::LeavePage:
                    h->root().showFrame(2);
                    break;
            }
        }
        // Clicks come in the order of lifting: in the first row the finger lifts from k2 while the
        // pointer still holds k1, so k2 is first.
        EXPECT_EQ(clicks, c.clicks);
        // Sounds come with the press, not the tap, so the first row has n1 before n2, and a finger
        // that slides off or is cancelled has still sounded its key.
        EXPECT_EQ(h->fakes.sound.events, c.sounds);
        EXPECT_EQ(stagePresses, c.stagePresses);
        EXPECT_EQ(panelPresses, c.stagePresses);  // only the pointer's press reaches the key's parent
        EXPECT_EQ(piecePresses, 0);
        EXPECT_EQ(h->stage.dragging(), nullptr);
        // After LeavePage too the key must read Up, though it is no longer on the stage when the
        // finger lifts.
        EXPECT_EQ(k2->state(), c.k2);
    }
}

}  // namespace
}  // namespace tt::test

// A held pointer or finger glides across the keys of a clip whose keys glide, pressing each key it
// reaches; buttons elsewhere keep the plain rule (a button is pressed only where the press began).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/button.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

// Three keys side by side in `keys` (made to glide by the test), two buttons side by side in
// `shelf` (plain), and empty space below.
const char* kBoard = R"(
root: Board
symbols:
  - name: Board
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: keys, symbol: Keys}
      - {name: shelf, symbol: Shelf, y: 250}
  - name: Keys
    layers:
      - {name: k1, symbol: Key1, x: 100, y: 0}
      - {name: k2, symbol: Key2, x: 200, y: 0}
      - {name: k3, symbol: Key3, x: 300, y: 0}
  - name: Shelf
    layers:
      - {name: s1, symbol: Shelf1, x: 100}
      - {name: s2, symbol: Shelf2, x: 200}
  - {name: Key1, kind: button, sound: n1, up: [{shape: {rect: [0, 0, 100, 200], fill: "#EEEEEE"}}]}
  - {name: Key2, kind: button, sound: n2, up: [{shape: {rect: [0, 0, 100, 200], fill: "#EEEEEE"}}]}
  - {name: Key3, kind: button, sound: n3, up: [{shape: {rect: [0, 0, 100, 200], fill: "#EEEEEE"}}]}
  - {name: Shelf1, kind: button, sound: s1, up: [{shape: {rect: [0, 0, 100, 100], fill: "#EEEEEE"}}]}
  - {name: Shelf2, kind: button, sound: s2, up: [{shape: {rect: [0, 0, 100, 100], fill: "#EEEEEE"}}]}
)";

// The Touch operations go through the stage's touch calls and the others through its pointer
// calls, so one row can hold both down at once.
enum class Op { Press, Move, Release, TouchPress, TouchMove, TouchRelease };

struct Step {
    Op op;
    double x, y;
};

// Stage points: the middle of each key and shelf button, and empty space.
constexpr double kK1 = 150, kK2 = 250, kK3 = 350, kKeyY = 100;
// The shelf buttons share their x values with the first two keys, so only y tells them apart. The
// shelf starts at 250 and its buttons are 100 high, which puts their middle at 300.
constexpr double kS1 = 150, kS2 = 250, kShelfY = 300;
// Below the shelf, which ends at 350, but still on the 480 high background, so the point is on the
// stage and on no button.
constexpr double kNowhereY = 420;

// The lists are compared whole and in order, so an empty one states that nothing of that kind may
// happen.
struct Case {
    const char* what;
    std::vector<Step> steps;
    // Pointer and touch sounds land in this one list, in the order in which they were played.
    std::vector<std::string> sounds;
    std::vector<std::string> presses;  // press listeners of the keys and shelf buttons, in order
    std::vector<std::string> clicks;
    const char* downAtEnd;  // the one button drawn pressed at the end, or null
};

// Two rules run through the rows. Each arrival on a gliding key is a new press with its sound, but
// a click comes only when the release is on the key where the press began. So k1, k2, k1 and
// release gives sounds n1, n2, n1 and one click on k1, while releasing on k2 gives no click. In
// the last row the finger's click on k3 leaves k2 down under the pointer.
const Case kCases[] = {
    {"the pointer held down slides across three keys: each sounds and looks pressed in turn",
     {{Op::Press, kK1, kKeyY}, {Op::Move, kK2, kKeyY}, {Op::Move, kK3, kKeyY}},
     {"n1", "n2", "n3"},
     {"k1", "k2", "k3"},
     {},
     "k3"},
    {"released on the key it slid onto: no tap of either key",
     {{Op::Press, kK1, kKeyY}, {Op::Move, kK2, kKeyY}, {Op::Release, kK2, kKeyY}},
     {"n1", "n2"},
     {"k1", "k2"},
     {},
     nullptr},
    {"there and back, released on the first key: its tap, and each arrival sounds",
     {{Op::Press, kK1, kKeyY}, {Op::Move, kK2, kKeyY}, {Op::Move, kK1, kKeyY}, {Op::Release, kK1, kKeyY}},
     {"n1", "n2", "n1"},
     {"k1", "k2", "k1"},
     {"k1"},
     nullptr},
    {"moving within a key sounds it once",
     {{Op::Press, kK2, kKeyY}, {Op::Move, kK2 + 20, kKeyY + 40}, {Op::Release, kK2 + 20, kKeyY + 40}},
     {"n2"},
     {"k2"},
     {"k2"},
     nullptr},
    {"off the keys and back onto another key presses that key",
     {{Op::Press, kK1, kKeyY}, {Op::Move, kK1, kNowhereY}, {Op::Move, kK3, kKeyY}},
     {"n1", "n3"},
     {"k1", "k3"},
     {},
     "k3"},
    {"a press that began on no key glides onto none",
     {{Op::Press, kK1, kNowhereY}, {Op::Move, kK1, kKeyY}, {Op::Move, kK2, kKeyY}, {Op::Release, kK2, kKeyY}},
     {},
     {},
     {},
     nullptr},
    {"a key does not glide onto a button of another clip",
     {{Op::Press, kK1, kKeyY}, {Op::Move, kS1, kShelfY}, {Op::Release, kS1, kShelfY}},
     {"n1"},
     {"k1"},
     {},
     nullptr},
    {"buttons whose clip does not glide keep the plain rule",
     {{Op::Press, kS1, kShelfY}, {Op::Move, kS2, kShelfY}, {Op::Release, kS2, kShelfY}},
     {"s1"},
     {"s1"},
     {},
     nullptr},
    {"a further finger glides across the keys as the pointer does",
     {{Op::TouchPress, kK3, kKeyY}, {Op::TouchMove, kK2, kKeyY}, {Op::TouchMove, kK1, kKeyY}},
     {"n3", "n2", "n1"},
     {"k3", "k2", "k1"},
     {},
     "k1"},
    {"a further finger lifted on the key it slid onto: no tap",
     {{Op::TouchPress, kK3, kKeyY}, {Op::TouchMove, kK2, kKeyY}, {Op::TouchRelease, kK2, kKeyY}},
     {"n3", "n2"},
     {"k3", "k2"},
     {},
     nullptr},
    {"a further finger there and back, lifted on its first key: its tap",
     {{Op::TouchPress, kK3, kKeyY},
      {Op::TouchMove, kK2, kKeyY},
      {Op::TouchMove, kK3, kKeyY},
      {Op::TouchRelease, kK3, kKeyY}},
     {"n3", "n2", "n3"},
     {"k3", "k2", "k3"},
     {"k3"},
     nullptr},
    {"the pointer and a finger glide apart, each pressing its own keys",
     {{Op::Press, kK1, kKeyY},
      {Op::TouchPress, kK3, kKeyY},
      {Op::Move, kK2, kKeyY},
      {Op::TouchRelease, kK3, kKeyY}},
     {"n1", "n3", "n2"},
     {"k1", "k3", "k2"},
     {"k3"},
     "k2"},
};

TEST(KeyGlide, AHeldFingerPressesEachKeyItSlidesOnto) {
    BehaviourRegistry registry;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new stage for each row, since many rows end with a button still held, and that must
        // not leak into the next.
        auto h = StageHarness::fromText(kBoard, registry);
        // Only this clip is made to glide. The shelf is left as built, which the plain-rule row
        // depends on.
        h->clip("keys")->setKeysGlide(true);
        std::vector<std::string> presses, clicks;
        const std::vector<std::string> buttons = {"keys/k1", "keys/k2", "keys/k3", "shelf/s1", "shelf/s2"};
        for (const std::string& path : buttons) {
            DisplayObject* b = h->find(path);
            // Ends the whole test, not just this row, because the next lines use the pointer.
            ASSERT_NE(b, nullptr) << path;
            const std::string name = b->name();
            // The name is captured by value as it lasts for one pass of this loop; the result
            // lists live until the row is checked.
            b->on(EventType::Press, "count", [&presses, name](PointerEvent&) { presses.push_back(name); });
            b->on(EventType::Click, "count", [&clicks, name](PointerEvent&) { clicks.push_back(name); });
        }
        // Nothing is released on a row's behalf at the end, so a press without a release is still
        // held when the states are checked.
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Op::Press:
                    h->stage.pointerPress({s.x, s.y});
                    break;
                case Op::Move:
                    h->stage.pointerMove({s.x, s.y});
                    break;
                case Op::Release:
                    h->stage.pointerRelease({s.x, s.y});
                    break;
                case Op::TouchPress:
                    // Every touch step uses the id 1, so a row can have one finger besides the
                    // pointer. Steps for a second finger would need an id in Step.
                    h->stage.touchPress(1, {s.x, s.y});
                    break;
                case Op::TouchMove:
                    h->stage.touchMove(1, {s.x, s.y});
                    break;
                case Op::TouchRelease:
                    h->stage.touchRelease(1, {s.x, s.y});
                    break;
            }
        }
        EXPECT_EQ(h->fakes.sound.events, c.sounds);
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(clicks, c.clicks);
        // Going over all five buttons also catches a key that stayed down after the glide had
        // moved on.
        for (const std::string& path : buttons) {
            auto* b = static_cast<Button*>(h->find(path));
            // The null check must come first, since comparing a std::string with a null pointer is
            // undefined. With null, no button is expected to be down.
            const bool down = c.downAtEnd && b->name() == c.downAtEnd;
            // Over and Up both count as not pressed, so a row need not say which of them a button
            // returns to after the release.
            EXPECT_EQ(b->state() == Button::State::Down, down) << path;
        }
    }
}

}  // namespace
}  // namespace tt::test

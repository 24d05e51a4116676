// Several fingers on a real window: the first is the pointer; each further finger presses and
// releases the plain buttons it touches, and reaches nothing else.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>

#include "platform/display/button.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/render/renderer.h"
#include "support/stage_harness.h"
#include "wait_for.h"

namespace tt {
namespace {

// Two keys (plain buttons with a note each) side by side, and a clip below them.
const char* const KeysScene = R"(
root: R
symbols:
  - name: R
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#F0F0F0"}}
      - {name: k1, symbol: Key1, x: 100, y: 60}
      - {name: k2, symbol: Key2, x: 450, y: 60}
      - {name: pad, symbol: Pad, x: 100, y: 330}
  - {name: Key1, kind: button, sound: note1, up: [{shape: {rect: [0, 0, 250, 220], fill: "#FFFFFF"}}],
     down: [{shape: {rect: [0, 0, 250, 220], fill: "#8080FF"}}]}
  - {name: Key2, kind: button, sound: note2, up: [{shape: {rect: [0, 0, 250, 220], fill: "#FFFFFF"}}],
     down: [{shape: {rect: [0, 0, 250, 220], fill: "#8080FF"}}]}
  - name: Pad
    layers: [{shape: {rect: [0, 0, 600, 120], fill: "#FF0000"}}]
)";

struct MultiTouch : ::testing::Test {
    MultiTouch() : harness(test::StageHarness::fromText(KeysScene, registry)) {
        for (const char* k : {"k1", "k2"})
            harness->find(k)->on(EventType::Click, "count",
                                 [this, k](PointerEvent&) { clicks.push_back(k); });
        harness->find("pad")->on(EventType::Press, "count", [this](PointerEvent&) { ++padPresses; });
        harness->stage.on(EventType::Press, "count", [this](PointerEvent&) { ++stagePresses; });
        harness->stage.on(EventType::Release, "count", [this](PointerEvent&) { ++stageReleases; });
        session = std::make_unique<WindowSession>(
            harness->stage, renderer,
            WindowSession::Hooks{[this] { harness->stage.tick(); }, [] { return false; }, [] {}, nullptr});
        session->show(false);
    }

    bool ready() {
        StageWindow& w = session->window();
        return QTest::qWaitForWindowExposed(&w, 5000) && waitFor([&] { return w.paints() > 0; }, 5000);
    }
    QPoint at(double x, double y) {
        StageWindow& w = session->window();
        return (w.letterbox().stageToDevice().map(QPointF(x, y)) / w.devicePixelRatio()).toPoint();
    }
    Button::State state(const char* key) { return static_cast<Button*>(harness->find(key))->state(); }
    std::vector<std::string>& sounds() { return harness->fakes.sound.events; }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> harness;
    Renderer renderer;
    std::unique_ptr<WindowSession> session;
    std::vector<std::string> clicks;
    int padPresses = 0, stagePresses = 0, stageReleases = 0;
};

QPointingDevice* touchScreen() {
    static QPointingDevice* screen = QTest::createTouchDevice();
    return screen;
}

// One finger holds the first key while a second taps the other: both keys sound and go down while
// held, both are clicked; only the first finger reaches the whole-stage listeners.
TEST_F(MultiTouch, ASecondFingerPlaysAnotherKeyWhileTheFirstHoldsOne) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(ready());
    StageWindow& w = session->window();
    QTest::touchEvent(&w, touchScreen()).press(0, at(200, 150));
    QTest::touchEvent(&w, touchScreen()).stationary(0).press(1, at(550, 150));
    ASSERT_TRUE(waitFor([&] { return sounds().size() == 2; }, 2000)) << sounds().size();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"note1", "note2"}));
    EXPECT_EQ(state("k1"), Button::State::Down);
    EXPECT_EQ(state("k2"), Button::State::Down);
    QTest::touchEvent(&w, touchScreen()).stationary(0).release(1, at(550, 150));
    ASSERT_TRUE(waitFor([&] { return clicks.size() == 1; }, 2000));
    EXPECT_EQ(clicks, std::vector<std::string>{"k2"});
    EXPECT_EQ(state("k2"), Button::State::Up);
    EXPECT_EQ(state("k1"), Button::State::Down);
    QTest::touchEvent(&w, touchScreen()).release(0, at(200, 150));
    ASSERT_TRUE(waitFor([&] { return clicks.size() == 2; }, 2000));
    EXPECT_EQ(clicks, (std::vector<std::string>{"k2", "k1"}));
    EXPECT_EQ(stagePresses, 1);
    EXPECT_EQ(stageReleases, 1);
}

// Three fingers at once, lifted in another order, each on its own: the pointer's key, a second
// finger on the other key, a third on a clip that is not a plain button (it gets nothing).
TEST_F(MultiTouch, EachFurtherFingerIsItsOwnTapAndTouchesOnlyPlainButtons) {
    ASSERT_TRUE(ready());
    StageWindow& w = session->window();
    QTest::touchEvent(&w, touchScreen()).press(0, at(200, 150)).press(1, at(550, 150)).press(2, at(400, 390));
    QTest::touchEvent(&w, touchScreen()).release(0, at(200, 150)).stationary(1).stationary(2);
    QTest::touchEvent(&w, touchScreen()).release(1, at(550, 150)).stationary(2);
    QTest::touchEvent(&w, touchScreen()).release(2, at(400, 390));
    ASSERT_TRUE(waitFor([&] { return clicks.size() == 2; }, 2000)) << clicks.size();
    pause(100);
    EXPECT_EQ(clicks, (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"note1", "note2"}));
    EXPECT_EQ(padPresses, 0);
    EXPECT_EQ(stagePresses, 1);
}

// A second finger that slides off its key before lifting is no tap: the key pops up as it leaves,
// comes down again if the finger comes back, and is up once the finger lifts elsewhere.
TEST_F(MultiTouch, AFurtherFingerLiftedOffItsKeyIsNoTap) {
    ASSERT_TRUE(ready());
    StageWindow& w = session->window();
    QTest::touchEvent(&w, touchScreen()).press(0, at(200, 400));  // the pointer, on the clip
    QTest::touchEvent(&w, touchScreen()).stationary(0).press(1, at(550, 150));
    QTest::touchEvent(&w, touchScreen()).stationary(0).move(1, at(550, 400));
    ASSERT_TRUE(waitFor([&] { return state("k2") == Button::State::Up; }, 2000));
    QTest::touchEvent(&w, touchScreen()).stationary(0).move(1, at(560, 160));
    ASSERT_TRUE(waitFor([&] { return state("k2") == Button::State::Down; }, 2000));
    QTest::touchEvent(&w, touchScreen()).stationary(0).move(1, at(700, 420));
    QTest::touchEvent(&w, touchScreen()).stationary(0).release(1, at(700, 420));
    QTest::touchEvent(&w, touchScreen()).release(0, at(200, 400));
    ASSERT_TRUE(waitFor([&] { return stageReleases == 1; }, 2000));
    pause(100);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(state("k2"), Button::State::Up);
    EXPECT_EQ(sounds(), std::vector<std::string>{"note2"});
    EXPECT_EQ(padPresses, 1);  // the pointer's press
}

}  // namespace
}  // namespace tt

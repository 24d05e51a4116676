#include <gtest/gtest.h>

#include <QPainter>

#include "platform/display/behaviour.h"
#include "platform/display/button.h"
#include "platform/host/desktop_host_port.h"
#include "platform/host/key_mapping.h"
#include "platform/host/letterbox.h"
#include "platform/host/pointer_router.h"
#include "platform/render/overlay.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

// The stage fits the device with its aspect ratio kept, centred; device and stage points map both
// ways.
TEST(Letterbox, FitsAndCentres) {
    struct Case {
        QSizeF device;
        double scale;
        QPointF offset;
    };
    const Case cases[] = {
        {{800, 480}, 1, {0, 0}},
        {{1920, 1152}, 2.4, {0, 0}},
        {{1000, 480}, 1, {100, 0}},    // wider: margins left and right
        {{800, 800}, 1, {0, 160}},     // taller: margins above and below
        {{2560, 1600}, 3.2, {0, 32}},  // a 16:10 tablet
    };
    for (const auto& c : cases) {
        const Letterbox l = Letterbox::fit(c.device, 800, 480);
        EXPECT_DOUBLE_EQ(l.scale, c.scale) << c.device.width() << "x" << c.device.height();
        EXPECT_DOUBLE_EQ(l.offset.x(), c.offset.x());
        EXPECT_DOUBLE_EQ(l.offset.y(), c.offset.y());
        const QPointF device = l.stageToDevice().map(QPointF(123, 45));
        const Point back = l.toStage(device);
        EXPECT_NEAR(back.x, 123, 1e-9);
        EXPECT_NEAR(back.y, 45, 1e-9);
    }
    EXPECT_EQ(Letterbox::fit({0, 0}, 800, 480).scale, 1);
}

// Escape is Back, Menu and F2 are Menu, the rest are ordinary keys named by their character or
// their key name.
TEST(KeyMapping, DesktopKeys) {
    struct Case {
        int key;
        QString text;
        Key want;
        std::string name;
    };
    const Case cases[] = {
        {Qt::Key_Escape, "\x1b", Key::Back, ""}, {Qt::Key_Back, "", Key::Back, ""},
        {Qt::Key_Menu, "", Key::Menu, ""},       {Qt::Key_F2, "", Key::Menu, ""},
        {Qt::Key_A, "a", Key::Other, "a"},       {Qt::Key_A, "A", Key::Other, "A"},
        {Qt::Key_Left, "", Key::Other, "left"},  {Qt::Key_F5, "", Key::Other, "f5"},
    };
    for (const auto& c : cases) {
        const KeyEvent e = keyEventFor(c.key, c.text);
        EXPECT_EQ(e.key, c.want) << c.key;
        if (c.want == Key::Other) {
            EXPECT_EQ(e.text, c.name);
        }
    }
}

// Only absolute http and https addresses with a host go to the browser.
TEST(DesktopHostPort, OpensOnlyWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/dev?id=Tunetoy+Studio", true},
        {"http://127.0.0.1:8080/drive/4.txt", true},
        {"HTTPS://example.org", true},
        {"/store/apps/dev", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"http://", false},
        {"", false},
        {"ht tp://broken", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(DesktopHostPort::isWebAddress(url), ok) << url;
}

// A stage with a whole-stage recorder of pointer events, for the router.
struct RouterScene {
    RouterScene() : harness(StageHarness::fromText(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: pad, symbol: Pad, x: 100, y: 100}
  - name: Pad
    layers:
      - {shape: {rect: [0, 0, 200, 200], fill: "#FF0000"}}
)", registry)) {
        for (EventType t : {EventType::Press, EventType::Release, EventType::Move, EventType::Leave, EventType::Enter}) {
            harness->stage.on(t, "record", [this, t](PointerEvent& e) {
                static const char* names[] = {"press", "release", "click", "move", "leave", "enter", "added"};
                seen.push_back(std::string(names[static_cast<int>(t)]) + " " + std::to_string(static_cast<int>(e.stage.x)) +
                               "," + std::to_string(static_cast<int>(e.stage.y)));
            });
        }
    }
    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    std::vector<std::string> seen;
};

// An overlay with a press area and an optional full cover.
struct TestOverlay : Overlay {
    void paint(QPainter&) const override {}
    bool pointerPress(Point p) override { return area.contains(p); }
    bool coversStage() const override { return covers; }
    std::uint64_t revision() const override { return 1; }
    Rect area{300, 400, 200, 80};
    bool covers = false;
};

// The margins are off the stage: moving there leaves it, coming back enters it again, a press
// there is nobody's; a release reaches the app wherever it lands when the app had the press.
TEST(PointerRouter, MarginsLeaveTheStage) {
    RouterScene s;
    std::vector<Overlay*> overlays;
    PointerRouter router(s.harness->stage, overlays);
    router.move({50, 50});
    router.move({-5, 50});
    router.move({-20, 60});
    router.move({10, 60});
    router.press({-3, 10});
    router.release({-3, 10});
    router.press({150, 150});
    router.move({820, 150});
    router.release({820, 150});
    router.leaveWindow();
    // Leaving the window while outside adds nothing.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"move 50,50", "leave 50,50", "enter 10,60", "move 10,60",
                                                 "press 150,150", "leave 150,150", "release 820,150",
                                                 "leave 820,150"}));
}

// An overlay takes the presses on it, with their releases; while it covers the stage nothing
// reaches the app.
TEST(PointerRouter, OverlaysComeFirst) {
    RouterScene s;
    TestOverlay overlay;
    std::vector<Overlay*> overlays{&overlay};
    PointerRouter router(s.harness->stage, overlays);
    router.press({400, 440});
    router.move({400, 430});
    router.release({150, 150});
    EXPECT_TRUE(s.seen.empty());
    overlay.covers = true;
    router.press({150, 150});
    router.move({160, 160});
    router.release({150, 150});
    EXPECT_TRUE(s.seen.empty());
    overlay.covers = false;
    router.press({150, 150});
    router.release({150, 150});
    EXPECT_EQ(s.seen, (std::vector<std::string>{"press 150,150", "release 150,150"}));
}

// Further fingers reach the stage's plain buttons unless an overlay covers the stage when they
// touch it; a finger that the stage took is released there, and a cancel lets its key up.
TEST(PointerRouter, FurtherFingersStopAtACoveringOverlay) {
    BehaviourRegistry registry;
    auto h = StageHarness::fromText(R"(
root: R
symbols:
  - name: R
    layers: [{name: key, symbol: Key, x: 100, y: 100}]
  - {name: Key, kind: button, sound: note, up: [{shape: {rect: [0, 0, 200, 200], fill: "#FFFFFF"}}]}
)",
                                    registry);
    int clicks = 0;
    h->find("key")->on(EventType::Click, "count", [&clicks](PointerEvent&) { ++clicks; });
    auto* key = static_cast<Button*>(h->find("key"));
    TestOverlay overlay;
    overlay.covers = true;
    std::vector<Overlay*> overlays{&overlay};
    PointerRouter router(h->stage, overlays);
    router.touchPress(1, {150, 150});
    router.touchRelease(1, {150, 150});
    EXPECT_TRUE(h->fakes.sound.events.empty());
    EXPECT_EQ(clicks, 0);

    overlay.covers = false;
    router.touchPress(2, {150, 150});
    EXPECT_EQ(key->state(), Button::State::Down);
    overlay.covers = true;  // the finger that the stage took still lifts there
    router.touchRelease(2, {150, 150});
    EXPECT_EQ(clicks, 1);
    overlay.covers = false;
    router.touchPress(3, {150, 150});
    router.cancelTouches();
    EXPECT_EQ(key->state(), Button::State::Up);
    router.touchRelease(3, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h->fakes.sound.events, (std::vector<std::string>{"note", "note"}));
}

}  // namespace
}  // namespace tt

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/display/behaviour.h"
#include "platform/display/bitmap.h"
#include "platform/host/display_loop.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/renderer.h"
#include "support/stage_harness.h"
#include "wait_for.h"

namespace tt {
namespace {

using test::StageHarness;

// A red pad that counts its clicks, on a light stage.
const char* const PadScene = R"(
root: R
symbols:
  - name: R
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#F0F0F0"}}
      - {name: pad, symbol: Pad, x: 300, y: 140}
  - name: Pad
    layers:
      - {shape: {rect: [0, 0, 200, 200], fill: "#FF0000"}}
)";

struct WindowFixture : ::testing::Test {
    WindowFixture() : harness(StageHarness::fromText(PadScene, registry)) {
        harness->find("pad")->on(EventType::Click, "count", [this](PointerEvent& e) {
            ++clicks;
            clickedAt = e.stage;
            // The click turns the pad blue: the window must show it without anything else happening.
            harness->find("pad")->setColorTransform(ColorTransform::tint(0x0000FF));
        });
        session = std::make_unique<WindowSession>(
            harness->stage, renderer,
            WindowSession::Hooks{[this] { harness->stage.tick(); }, [] { return false; }, [this] { ++quits; }, nullptr});
    }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    Renderer renderer;
    std::unique_ptr<WindowSession> session;
    int clicks = 0;
    int quits = 0;
    Point clickedAt;
};

// The window opens on the X server, draws the stage letterboxed, and a click at the pad's place in
// the window reaches the pad at the right stage point.
TEST_F(WindowFixture, OpensAndAnswersAClick) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    StageWindow& w = session->window();
    session->show(false);
    w.resize(1000, 480);  // wider than the stage: 100-unit margins left and right
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    ASSERT_TRUE(waitFor([&] { return w.paints() > 0 && w.letterbox().offset.x() > 0; }, 5000));
    ASSERT_TRUE(waitFor([&] { return !w.needsPaint(); }, 5000));

    const Letterbox box = w.letterbox();
    const double ratio = w.devicePixelRatio();
    const QPointF device = box.stageToDevice().map(QPointF(400, 240));
    QTest::mouseClick(&w, Qt::LeftButton, {}, (device / ratio).toPoint());
    ASSERT_TRUE(waitFor([&] { return clicks == 1; }, 5000)) << clicks;
    EXPECT_NEAR(clickedAt.x, 400, 1.5);
    EXPECT_NEAR(clickedAt.y, 240, 1.5);

    // A click in the margin reaches nothing.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(20, 240));
    pause(100);
    EXPECT_EQ(clicks, 1);

    // What is on screen: the margin colour at the edge, the pad in the middle, blue since the click.
    ASSERT_TRUE(waitFor([&] { return !w.needsPaint(); }, 5000));
    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QColor edge = shot.pixelColor(static_cast<int>(10 * ratio), static_cast<int>(240 * ratio));
    const QColor middle = shot.pixelColor(static_cast<int>(500 * ratio), static_cast<int>(240 * ratio));
    EXPECT_EQ(edge, w.margin);
    EXPECT_EQ(middle, QColor(0, 0, 255));
}

// A finger is the pointer too: a touch on the pad clicks it, once; a second finger elsewhere is
// not the pointer and changes nothing.
TEST_F(WindowFixture, TouchIsThePointer) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    ASSERT_TRUE(waitFor([&] { return w.paints() > 0 && !w.needsPaint(); }, 5000));
    static QPointingDevice* screen = QTest::createTouchDevice();
    const double ratio = w.devicePixelRatio();
    const QPoint pad = (w.letterbox().stageToDevice().map(QPointF(400, 240)) / ratio).toPoint();
    const QPoint elsewhere = (w.letterbox().stageToDevice().map(QPointF(50, 50)) / ratio).toPoint();
    QTest::touchEvent(&w, screen).press(0, pad);
    QTest::touchEvent(&w, screen).stationary(0).press(1, elsewhere);
    QTest::touchEvent(&w, screen).stationary(0).release(1, elsewhere);
    QTest::touchEvent(&w, screen).release(0, pad);
    ASSERT_TRUE(waitFor([&] { return clicks >= 1; }, 2000)) << clicks;
    pause(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(clickedAt.x, 400, 1.5);
}

// Escape is Back; with no handler to cancel it, the window asks to quit.
TEST_F(WindowFixture, UnhandledBackQuits) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(quits, 0);
    QTest::keyClick(&w, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return quits == 1; }, 2000)) << quits;
}

// Kiosk mode: full screen with no pointer drawn; neither F11 nor Escape (an unhandled Back)
// leaves it.
TEST_F(WindowFixture, KioskStaysFullScreenWithoutAPointer) {
    StageWindow& w = session->window();
    session->show(false, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    ASSERT_TRUE(waitFor([&] { return (w.windowStates() & Qt::WindowFullScreen) != 0; }, 5000));
    EXPECT_EQ(w.cursor().shape(), Qt::BlankCursor);
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_Escape, Qt::Key_F11}) {
        QTest::keyClick(&w, key);
        pause(150);
        EXPECT_TRUE(w.windowStates() & Qt::WindowFullScreen) << key;
    }
    EXPECT_EQ(quits, 0);
    const QScreen* screen = w.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(w.geometry(), screen->geometry()) << "the window covers the screen";
}

// A clip that plays is drawn on every frame it shows, and the window goes still when it stops.
TEST_F(WindowFixture, AnimationIsDrawnFrameByFrame) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    ASSERT_TRUE(waitFor([&] { return w.paints() > 0 && !w.needsPaint(); }, 5000));
    const auto before = w.paints();
    // Ten changes, one per tick of the loop's own clock.
    int moves = 0;
    DisplayObject* pad = harness->find("pad");
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        if (moves < 10) pad->setX(300 + 10 * ++moves);
    });
    mover.start(50);
    ASSERT_TRUE(waitFor([&] { return moves == 10; }, 5000)) << moves;
    ASSERT_TRUE(waitFor([&] { return !w.needsPaint(); }, 5000));
    EXPECT_GE(w.paints() - before, 10u);
    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    const double ratio = w.devicePixelRatio();
    const QPointF padCentre = w.letterbox().stageToDevice().map(QPointF(400 + 100, 240)) / ratio;
    EXPECT_EQ(shot.pixelColor((padCentre * ratio).toPoint()), QColor(255, 0, 0));
}

// A still window draws nothing more: no ticks and no paints while it waits.
TEST_F(WindowFixture, StillWindowDrawsNothing) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    ASSERT_TRUE(waitFor([&] { return w.paints() > 0 && !w.needsPaint(); }, 5000));
    pause(300);
    const auto paints = w.paints();
    const auto ticks = session->loop().ticks();
    pause(1000);
    EXPECT_EQ(w.paints(), paints);
    EXPECT_EQ(session->loop().ticks(), ticks);
}

// An input handler that asks for it is drawn before the next event, and a change it announces
// as confined to an area is drawn only there: a change elsewhere that it did not announce stays
// unseen until the next full drawing.
TEST_F(WindowFixture, InputRedrawsAtOnceAndOnlyWhatChanged) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    auto surface = std::make_shared<QImageSurface>(800, 480, 0xFF00FF00);
    harness->root().addChild(std::make_shared<Bitmap>(surface));
    ASSERT_TRUE(waitFor([&] { return w.paints() > 0 && !w.needsPaint(); }, 5000));
    pause(100);

    Stage& stage = harness->stage;
    stage.on(EventType::Move, "paint", [&](PointerEvent& e) {
        const Rect area{e.stage.x - 20, e.stage.y - 20, 40, 40};
        surface->fillRect(area, 0xFF0000FF);
        surface->fillRect({0, 0, 40, 40}, 0xFFFF0000);  // not announced
        stage.requestRedraw(area);
        stage.redrawAfterEvent();
    });
    const double ratio = w.devicePixelRatio();
    const QPointF at = w.letterbox().stageToDevice().map(QPointF(600, 300)) / ratio;
    const auto before = w.paints();
    QTest::mouseMove(&w, at.toPoint());
    EXPECT_EQ(w.paints(), before + 1) << "drawn before the event loop ran again";
    EXPECT_FALSE(w.needsPaint());

    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    auto device = [&](double x, double y) {
        return (w.letterbox().stageToDevice().map(QPointF(x, y))).toPoint();
    };
    EXPECT_EQ(shot.pixelColor(device(600, 300)), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(device(20, 20)), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(device(400, 100)), QColor(0, 255, 0));
}

}  // namespace
}  // namespace tt

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "platform/display/behaviour.h"
#include "platform/host/display_loop.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/render/renderer.h"
#include "support/stage_harness.h"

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
    QTRY_VERIFY_WITH_TIMEOUT(w.paints() > 0 && w.letterbox().offset.x() > 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.needsPaint(), 5000);

    const Letterbox box = w.letterbox();
    const double ratio = w.devicePixelRatio();
    const QPointF device = box.stageToDevice().map(QPointF(400, 240));
    QTest::mouseClick(&w, Qt::LeftButton, {}, (device / ratio).toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 5000);
    EXPECT_NEAR(clickedAt.x, 400, 1.5);
    EXPECT_NEAR(clickedAt.y, 240, 1.5);

    // A click in the margin reaches nothing.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(20, 240));
    QTest::qWait(100);
    EXPECT_EQ(clicks, 1);

    // What is on screen: the margin colour at the edge, the pad in the middle.
    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QColor edge = shot.pixelColor(static_cast<int>(10 * ratio), static_cast<int>(240 * ratio));
    const QColor middle = shot.pixelColor(static_cast<int>(500 * ratio), static_cast<int>(240 * ratio));
    EXPECT_EQ(edge, w.margin);
    EXPECT_EQ(middle, QColor(255, 0, 0));
}

// Escape is Back; with no handler to cancel it, the window asks to quit.
TEST_F(WindowFixture, UnhandledBackQuits) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(quits, 0);
    QTest::keyClick(&w, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(quits, 1, 2000);
}

// A still window draws nothing more: no ticks and no paints while it waits.
TEST_F(WindowFixture, StillWindowDrawsNothing) {
    StageWindow& w = session->window();
    session->show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(w.paints() > 0 && !w.needsPaint(), 5000);
    QTest::qWait(300);
    const auto paints = w.paints();
    const auto ticks = session->loop().ticks();
    QTest::qWait(1000);
    EXPECT_EQ(w.paints(), paints);
    EXPECT_EQ(session->loop().ticks(), ticks);
}

}  // namespace
}  // namespace tt

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

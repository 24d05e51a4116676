// A target that keeps its pixels (a window's backing store) redrawn only where the renderer says
// the stage changed shows exactly what a full drawing of the stage shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QPainter>

#include "golden.h"
#include "platform/display/behaviour.h"
#include "platform/display/button.h"
#include "platform/display/text_field.h"
#include "platform/render/renderer.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

const char* kContent = R"(
root: R
symbols:
  - name: R
    layers:
      - {name: back, shape: {rect: [0, 0, 800, 480], fill: "#EEEEEE"}}
      - {name: ball, symbol: Ball, x: 100, y: 100}
      - {name: group, symbol: Pair, x: 400, y: 60}
      - {name: key, symbol: Key, x: 600, y: 300}
      - {name: label, text: {string: "Hello", box: [20, 400, 200, 40]}}
      - {name: sign, text: {string: "Turn me", box: [-70, -20, 140, 40]}, x: 400, y: 240}
      - {name: picture, symbol: Ball, x: 300, y: 300}
      - {name: window, shape: {rect: [250, 250, 100, 100], fill: "#000000"}, mask: picture}
      - {name: veil, symbol: Veil}
      - {name: hole, shape: {ellipse: [20, 20, 760, 440], fill: "#000000"}, mask: veil}
      - {name: glow, symbol: Ball, x: 700, y: 100, filters: [{dropShadow: {color: "#000000", alpha: 1, angle: 45, blurX: 10, blurY: 10, distance: 8, strength: 1, quality: 2}}]}
  - name: Ball
    layers:
      - {shape: {ellipse: [-40, -40, 80, 80], fill: "#3366FF", stroke: {width: 6, color: "#000000"}}}
  - name: Veil
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#40FF8800"}}
      - {shape: {rect: [300, 100, 200, 200], fill: "#60000088"}}
  - name: Pair
    layers:
      - {name: left, symbol: Ball}
      - {name: right, symbol: Ball, x: 120}
  - name: Key
    kind: button
    up: [{shape: {rect: [0, 0, 60, 60], fill: "#FFFFFF"}}]
    down: [{shape: {rect: [0, 0, 60, 60], fill: "#000000"}}]
    hit: [{shape: {rect: [0, 0, 60, 60], fill: "#000000"}}]
)";

constexpr double kScale = 1.5;

struct Tracked {
    // windowSettings: both renderers as a window's (caching decided from the content, zooms
    // copied while they last, turned pieces copied from upright drawings).
    explicit Tracked(bool windowSettings = false) : harness(StageHarness::fromText(kContent, registry)) {
        renderer.setTracksChanges(true);
        renderer.setAutoCaching(windowSettings);
        twin.setAutoCaching(windowSettings);
        shown = QImage(static_cast<int>(800 * kScale), static_cast<int>(480 * kScale),
                       QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::black);
        whole = shown;
        QPainter p(&shown);
        renderer.render(p, harness->stage, toDevice());
        QPainter q(&whole);
        twin.render(q, harness->stage, toDevice());
    }
    static QTransform toDevice() { return QTransform::fromScale(kScale, kScale); }
    DisplayObject& find(const std::string& path) {
        DisplayObject* o = harness->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Redraws what changed, as a window does; returns the area redrawn (device pixels). The twin
    // draws the whole stage each time, so that both renderers go through the same drawings.
    QRegion redrawChanges() {
        const std::optional<QRegion> changed = renderer.changes(harness->stage, toDevice());
        const QRegion area = changed ? *changed : QRegion(shown.rect());
        {
            QPainter p(&shown);
            p.setClipRegion(area);
            renderer.render(p, harness->stage, toDevice());
        }
        QPainter p(&whole);
        twin.render(p, harness->stage, toDevice());
        return area;
    }
    const QImage& full() const { return whole; }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    Renderer renderer{test::assetDir()};
    Renderer twin{test::assetDir()};
    QImage shown;
    QImage whole;
};

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

struct Change {
    const char* what;
    std::function<void(Tracked&)> apply;
};

TEST(RedrawChanges, RedrawingOnlyTheChangesMatchesAFullDrawing) {
    const std::vector<Change> changes = {
        {"a move", [](Tracked& t) { t.find("ball").setPosition(160, 130); }},
        {"a move back and forth",
         [](Tracked& t) {
             t.find("ball").setX(500);
             t.find("ball").setX(140);
         }},
        {"a child moved inside its parent", [](Tracked& t) { t.find("group/right").setY(90); }},
        {"a parent moved with its children", [](Tracked& t) { t.find("group").setPosition(380, 200); }},
        {"hidden", [](Tracked& t) { t.find("ball").setVisible(false); }},
        {"faded", [](Tracked& t) { t.find("ball").setAlpha(0.3); }},
        {"turned", [](Tracked& t) { t.find("group/left").setRotation(30); }},
        {"scaled", [](Tracked& t) { t.find("ball").setScaleX(1.8); }},
        {"taken off",
         [](Tracked& t) {
             DisplayObject& g = t.find("group");
             g.removeChild(g.children().back().get());
         }},
        {"moved to another parent",
         [](Tracked& t) {
             DisplayObject& g = t.find("group");
             auto right = g.children().back();
             g.removeChild(right.get());
             t.find("ball").addChild(right);
         }},
        {"a button pressed",
         [](Tracked& t) { static_cast<Button&>(t.find("key")).setState(Button::State::Down); }},
        {"new text",
         [](Tracked& t) { static_cast<TextField&>(t.find("label")).setText("A much longer line"); }},
        {"its mask moved", [](Tracked& t) { t.find("window").setPosition(40, 30); }},
        {"a filtered clip moved", [](Tracked& t) { t.find("glow").setY(140); }},
        {"a small change under a large masked clip", [](Tracked& t) { t.find("ball").setX(104); }},
        {"a small change inside a large masked clip",
         [](Tracked& t) { t.find("veil").children().back()->setX(8); }},
        {"tinted",
         [](Tracked& t) {
             ColorTransform ct;
             ct.rm = 0;
             ct.ro = 200;
             t.find("group/left").setColorTransform(ct);
         }},
    };
    for (const bool window : {false, true})
        for (const Change& c : changes) {
            Tracked t(window);
            for (int i = 0; i < 4; ++i) t.redrawChanges();  // long enough unchanged to be kept as pictures
            c.apply(t);
            const QRegion redrawn = t.redrawChanges();
            EXPECT_EQ(differingPixels(t.shown, t.full()), 0) << c.what << (window ? ", window settings" : "");
            EXPECT_FALSE(redrawn.isEmpty()) << c.what;
            // A second look finds nothing more to draw.
            const std::optional<QRegion> again = t.renderer.changes(t.harness->stage, Tracked::toDevice());
            ASSERT_TRUE(again.has_value()) << c.what;
            EXPECT_TRUE(again->isEmpty()) << c.what;
        }
}

// A small change redraws a small part: the moved ball's old and new places, not the stage.
TEST(RedrawChanges, AMoveRedrawsOnlyWhereTheObjectWasAndIs) {
    Tracked t;
    t.find("ball").setPosition(130, 100);
    const QRegion redrawn = t.redrawChanges();
    const QRect box = redrawn.boundingRect();
    EXPECT_LE(box.width(), (80 + 30 + 20) * kScale);
    EXPECT_LE(box.height(), (80 + 20) * kScale);
    EXPECT_TRUE(box.contains(QPoint(static_cast<int>(70 * kScale), static_cast<int>(100 * kScale))));
    EXPECT_TRUE(box.contains(QPoint(static_cast<int>(165 * kScale), static_cast<int>(100 * kScale))));
}

// Pieces that move far apart from one another are drawn again as rectangles of their own, not as
// one rectangle around them all, and the pixels are still those of a full drawing.
TEST(RedrawChanges, SeparateMovesAreDrawnAsSeparateRectangles) {
    for (const bool window : {false, true}) {
        Tracked t(window);
        for (int i = 0; i < 4; ++i) t.redrawChanges();
        t.find("ball").setPosition(110, 105);
        t.find("glow").setPosition(690, 110);
        t.find("key").setPosition(600, 320);
        const QRegion redrawn = t.redrawChanges();
        EXPECT_EQ(differingPixels(t.shown, t.full()), 0) << (window ? "window settings" : "");
        std::int64_t area = 0;
        for (const QRect& r : redrawn) area += static_cast<std::int64_t>(r.width()) * r.height();
        const QRect box = redrawn.boundingRect();
        EXPECT_GE(redrawn.rectCount(), 3);
        EXPECT_LT(area * 4, static_cast<std::int64_t>(box.width()) * box.height())
            << "the rectangles cover much less than the one around them";
    }
}

double meanChannelDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// A turned text (a picture, kept one drawing per angle in a window) shows at the angle it has
// now, whether its angle is new or one it had before, as its exact drawing at that angle does.
TEST(RedrawChanges, ATurnedPieceAtANewAngleIsDrawnAtThatAngle) {
    Tracked t(true);
    Renderer exact{test::assetDir()};  // turned pieces from their vectors, every time
    for (int i = 0; i < 4; ++i) t.redrawChanges();
    DisplayObject& sign = t.find("sign");
    QImage before;
    for (const double angle : {12.0, 27.0, -12.0, 12.0, -12.0, 27.0}) {
        sign.setRotation(angle);
        t.redrawChanges();
        EXPECT_EQ(differingPixels(t.shown, t.full()), 0) << angle;
        const QImage now = exact.renderImage(t.harness->stage, kScale);
        const double off = meanChannelDifference(t.shown, now);
        EXPECT_LT(off, 0.05) << "at " << angle << " degrees";
        if (!before.isNull()) {
            EXPECT_GT(meanChannelDifference(t.shown, before), 10 * off)
                << "still the last angle, at " << angle;
        }
        before = now;
    }
}

// Nothing changed: nothing to draw; a new transform or no drawing yet: everything.
TEST(RedrawChanges, NothingChangedOrEverything) {
    Tracked t;
    const std::optional<QRegion> none = t.renderer.changes(t.harness->stage, Tracked::toDevice());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(t.renderer.changes(t.harness->stage, QTransform::fromScale(2, 2)).has_value());
    Renderer fresh(test::assetDir());
    fresh.setTracksChanges(true);
    EXPECT_FALSE(fresh.changes(t.harness->stage, Tracked::toDevice()).has_value());
    Renderer untracked(test::assetDir());
    EXPECT_FALSE(untracked.changes(t.harness->stage, Tracked::toDevice()).has_value());
}

int worstChannelDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Clips kept as pictures because they stay the same draw what their children draw, and are drawn
// afresh once something inside them changes.
TEST(RedrawChanges, PicturesKeptForUnchangedClipsDrawWhatTheirChildrenDraw) {
    Tracked t;
    t.renderer.setAutoCaching(true);
    for (int i = 0; i < 6; ++i) t.redrawChanges();
    QImage whole(t.shown.size(), QImage::Format_ARGB32_Premultiplied);
    auto drawWhole = [&] {
        QPainter p(&whole);
        t.renderer.render(p, t.harness->stage, Tracked::toDevice());
        QPainter q(&t.whole);
        t.twin.render(q, t.harness->stage, Tracked::toDevice());
    };
    drawWhole();
    EXPECT_GE(t.renderer.layersKept(), 1u);  // the whole unchanged stage, as one picture
    EXPECT_LE(worstChannelDifference(whole, t.full()), 1);
    t.find("group/right").setY(90);  // inside a clip kept as a picture
    t.redrawChanges();
    drawWhole();
    EXPECT_LE(worstChannelDifference(whole, t.full()), 1);
    EXPECT_LE(worstChannelDifference(t.shown, t.full()), 1);
}

}  // namespace
}  // namespace tt

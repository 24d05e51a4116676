#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <QPainter>

#include "golden.h"
#include "platform/display/behaviour.h"
#include "platform/display/bitmap.h"
#include "platform/display/button.h"
#include "platform/display/text_field.h"
#include "platform/render/overlay.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

// Writes "what name x,y wxh" per drawn piece, rounded to whole device pixels; the name is the
// instance name of the object or of its nearest named ancestor.
struct Recording : RenderRecorder {
    void drawn(const DisplayObject& o, std::string_view what, const QRectF& r) override {
        const DisplayObject* named = &o;
        while (named && named->name().empty()) named = named->parent();
        std::ostringstream s;
        s << what << ' ' << (named ? named->name() : "?") << ' ' << std::lround(r.x()) << ',' << std::lround(r.y()) << ' '
          << std::lround(r.width()) << 'x' << std::lround(r.height());
        lines.push_back(s.str());
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

struct Scene {
    explicit Scene(const std::string& yaml) : harness(StageHarness::fromText(yaml, registry)) {
        renderer.setRecorder(&recording);
    }
    std::vector<std::string> frame(double scale = 1) {
        renderer.renderImage(harness->stage, scale);
        return recording.take();
    }
    DisplayObject& find(const std::string& path) { return *harness->find(path); }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    Recording recording;
    Renderer renderer;
};

using Lines = std::vector<std::string>;

// Drawing order is the children's order; invisible objects and their children, objects with no
// alpha, and a mask on its own are not drawn; a button draws the children of its current state.
TEST(RenderStructure, WhatIsDrawnAndInWhatOrder) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: back, shape: {rect: [0, 0, 800, 480], fill: "#EEEEEE"}}
      - {name: hidden, symbol: Box, visible: false}
      - {name: clear, symbol: Box, alpha: 0}
      - {name: masked, symbol: Box, x: 100}
      - {name: window, shape: {rect: [100, 0, 50, 50], fill: "#000000"}, mask: masked}
      - {name: key, symbol: Key, x: 300, y: 300}
      - {name: label, text: {string: "Hi", box: [10, 400, 100, 40]}}
  - name: Box
    layers:
      - {shape: {rect: [0, 0, 100, 100], fill: "#FF0000"}}
  - name: Key
    kind: button
    up: [{shape: {rect: [0, 0, 60, 60], fill: "#FFFFFF"}}]
    down: [{shape: {rect: [0, 0, 60, 60], fill: "#000000"}}, {shape: {ellipse: [10, 10, 40, 40], fill: "#FF0000"}}]
    hit: [{shape: {rect: [-20, -20, 100, 100], fill: "#000000"}}]
)");
    EXPECT_EQ(s.frame(), (Lines{"shape back 0,0 800x480", "layer masked 99,-1 102x102", "shape masked 100,0 100x100",
                                "shape window 100,0 50x50", "mask masked 99,-1 102x102", "shape key 300,300 60x60",
                                "text label 10,400 100x40"}));
    auto& key = static_cast<Button&>(s.find("key"));
    key.setState(Button::State::Down);
    const Lines down = s.frame(2);
    EXPECT_EQ(down[5], "shape key 600,600 120x120");
    EXPECT_EQ(down[6], "shape key 620,620 80x80");
}

// A text draws inside its box (grown by a quarter of its size for glyphs past their lines),
// whatever it holds: a long, large HTML text from a server draws over nothing beside it, as a
// field's own text or in a cached clip, at every scale.
TEST(RenderStructure, TextDrawsInsideItsBox) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: link, x: 100, y: 200, text: {string: "More apps", box: [0, 0, 150, 28], size: 18, color: "#000000"}}
      - {name: kept, symbol: Card, x: 400, y: 200, cache: true}
  - name: Card
    layers:
      - {name: inner, text: {string: "x", box: [10, 10, 150, 28], size: 16, color: "#000000"}}
)");
    const std::string huge = "<b>https://play.google.com/store " + std::string(300, 'W') +
                             "</b><p style='font-size:160px'>" + std::string(40, 'M') + "</p><p>" +
                             std::string(2000, 'x') + "</p>";
    static_cast<TextField&>(s.find("link")).setHtml(huge);
    static_cast<TextField&>(s.find("kept/inner")).setHtml(huge);
    // The fields' boxes on the stage, with the allowance: 18 / 4 and 16 / 4 units.
    const QRectF allowed[] = {QRectF(100 - 4.5, 200 - 4.5, 150 + 9, 28 + 9),
                              QRectF(410 - 4, 210 - 4, 150 + 8, 28 + 8)};
    for (const double scale : {1.0, 2.0}) {
        const QImage image = s.renderer.renderImage(s.harness->stage, scale);
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == 0xFFFFFFFFu) continue;
                const QPointF at((x + 0.5) / scale, (y + 0.5) / scale);
                // A pixel the edge of the clip cuts may be touched by anti-aliasing.
                const double edge = 1 / scale;
                bool in = false;
                for (const QRectF& a : allowed) in = in || a.adjusted(-edge, -edge, edge, edge).contains(at);
                (in ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 500 * scale * scale) << scale;
        EXPECT_EQ(outside, 0) << scale;
    }
}

// A cached clip is drawn once and then reused, also when it only moves; a change inside it, or in
// a surface it shows, draws it again.
TEST(RenderStructure, CachedClipsAreReusedUntilTheyChange) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: card, symbol: Card, cache: true, x: 100, y: 100}
  - name: Card
    layers:
      - {name: face, shape: {rect: [0, 0, 200, 100], fill: "#3366FF"}}
      - {name: dot, shape: {ellipse: [80, 30, 40, 40], fill: "#FFFFFF"}}
)");
    EXPECT_EQ(s.frame(), (Lines{"layer card 99,99 202x102", "shape face 100,100 200x100", "shape dot 180,130 40x40"}));
    EXPECT_EQ(s.frame(), (Lines{"cached card 99,99 202x102"}));
    DisplayObject& card = s.find("card");
    card.setX(150);
    EXPECT_EQ(s.frame(), (Lines{"cached card 149,99 202x102"}));
    s.find("card/dot").setAlpha(0.5);
    EXPECT_EQ(s.frame()[0], "layer card 149,99 202x102");
    EXPECT_EQ(s.frame(), (Lines{"cached card 149,99 202x102"}));
    // A new scale is a new drawing at that resolution.
    EXPECT_EQ(s.frame(2)[0], "layer card 299,199 402x202");

    auto surface = std::make_shared<QImageSurface>(50, 50, 0xFF00FF00);
    auto bitmap = std::make_shared<Bitmap>(surface);
    static_cast<Clip&>(card).addChild(bitmap);
    EXPECT_EQ(s.frame(2)[0], "layer card 299,199 402x202");
    EXPECT_EQ(s.frame(2), (Lines{"cached card 299,199 402x202"}));
    surface->fill(0xFF0000FF);
    EXPECT_EQ(s.frame(2)[0], "layer card 299,199 402x202");
}

// A filtered piece inside a clip that is kept whole because it stays the same keeps its layer
// while the clip's picture stands for it, so that the clip drawn afresh once something in it
// changes does not filter the piece again.
TEST(RenderStructure, LayersInsideAClipKeptWholeOutliveItsPicture) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: stage, symbol: Stage}
  - name: Stage
    layers:
      - {name: floor, symbol: Floor, filters: [{dropShadow: {color: "#000000", alpha: 1, angle: 45, blurX: 8, blurY: 8, distance: 6, strength: 1, quality: 2}}]}
      - {name: piece, shape: {rect: [500, 100, 60, 60], fill: "#FF0000"}}
  - name: Floor
    layers:
      - {shape: {rect: [100, 300, 600, 100], fill: "#3366FF"}}
)");
    s.renderer.setAutoCaching(true);
    auto made = [](const Lines& lines, const std::string& what) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(what); });
    };
    EXPECT_EQ(made(s.frame(), "layer floor"), 1);
    for (int i = 0; i < 6; ++i) s.frame();
    const Lines whole = s.frame();
    ASSERT_EQ(whole.size(), 1u) << "the stage clip, kept whole";
    EXPECT_TRUE(whole[0].starts_with("cached stage")) << whole[0];
    s.find("stage/piece").setX(20);
    const Lines afresh = s.frame();
    EXPECT_EQ(made(afresh, "layer floor"), 0) << "the floor filtered again";
    EXPECT_EQ(made(afresh, "cached floor"), 1);
}

// In a drawing of part of the stage, what lies under an opaque rectangle that covers all of that
// part is not drawn, and the pixels are those of a full drawing.
TEST(RenderStructure, WhatAnOpaqueCardHidesInTheRedrawnPartIsNotDrawn) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: ball, shape: {ellipse: [250, 150, 100, 100], fill: "#3366FF"}}
      - {name: card, shape: {roundRect: [200, 100, 300, 300], radius: 20, fill: "#FFCC00"}}
      - {name: dot, shape: {ellipse: [330, 230, 40, 40], fill: "#80FF0000"}}
)");
    const QImage whole = s.renderer.renderImage(s.harness->stage, 1);
    s.recording.take();
    QImage part = whole;
    part.fill(Qt::black);
    {
        QPainter p(&part);
        p.setClipRect(QRect(300, 200, 60, 60));
        s.renderer.render(p, s.harness->stage, QTransform());
    }
    const Lines drawn = s.recording.take();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& l) { return l.find(" ball ") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& l) { return l.find(" dot ") != std::string::npos; }),
              1);
    for (int y = 200; y < 260; ++y)
        for (int x = 300; x < 360; ++x) ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
    // Over the card's rounded corner the card does not cover all: the ball is drawn.
    QImage corner = whole;
    {
        QPainter p(&corner);
        p.setClipRect(QRect(200, 140, 30, 30));
        s.renderer.render(p, s.harness->stage, QTransform());
    }
    const Lines atCorner = s.recording.take();
    EXPECT_EQ(std::count_if(atCorner.begin(), atCorner.end(),
                            [](const std::string& l) { return l.find(" ball ") != std::string::npos; }),
              1);
}

// The first children of the stage, unchanged for a few drawings, are drawn as one picture of them
// on the stage's white: pixel for pixel what drawing them one by one gives; the picture lets
// them go once one of them changes.
TEST(RenderStructure, UnchangedFirstChildrenAreDrawnAsOnePicture) {
    const char* yaml = R"(
root: R
symbols:
  - name: R
    layers:
      - {name: sky, shape: {rect: [0, 0, 800, 300], fill: "#8899FF"}}
      - {name: sun, shape: {ellipse: [600, 40, 120, 120], fill: "#C0FFDD00"}}
      - {name: haze, shape: {rect: [0, 200, 800, 200], fill: "#40FFFFFF"}}
      - {name: bird, shape: {ellipse: [100, 100, 40, 20], fill: "#80000000"}}
)";
    Scene s(yaml);
    Scene plain(yaml);  // no caching decided from the content: every child drawn one by one
    s.renderer.setAutoCaching(true);
    Lines lines;
    for (int i = 0; i < 8; ++i) {
        s.find("bird").setX(100 + 10 * i);
        plain.find("bird").setX(100 + 10 * i);
        lines = s.frame(2);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("cached sky")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("shape bird")) << lines[1];
    const QImage kept = s.renderer.renderImage(s.harness->stage, 2);
    const QImage oneByOne = plain.renderer.renderImage(plain.harness->stage, 2);
    EXPECT_EQ(kept, oneByOne);
    s.recording.take();
    s.find("sun").setY(10);
    lines = s.frame(2);
    EXPECT_TRUE(lines[0].starts_with("shape sky")) << lines[0];
}

// The scratch-off arrangement: the cover and the surface that masks it are both cached; a stroke
// changes the surface only, so the cover is reused and only the mask is drawn again, straight from
// the surface's pixels (a surface is its own cached picture: no layer copies it).
TEST(RenderStructure, ScratchStrokeRedrawsOnlyTheMask) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: picture, shape: {rect: [0, 0, 800, 480], fill: "#00AA00"}}
      - {name: cover, symbol: Cover, cache: true}
  - name: Cover
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#888888"}}
)");
    auto erasable = std::make_shared<QImageSurface>(800, 800, 0xFFFFFFFF);
    auto bitmap = std::make_shared<Bitmap>(erasable);
    bitmap->setName("erasable");
    s.harness->root().addChild(bitmap);
    bitmap->setCached(true);
    s.find("cover").setMask(bitmap);
    s.frame();
    QImageSurface drawn(800, 800, 0);
    VectorPath path;
    path.thickness = 50;
    path.segments = {{{100, 100}, {300, 100}}};
    drawn.drawPath(path);
    erasable->fill(0xFFFFFFFF);
    erasable->drawSurface(drawn, BlendMode::Erase);
    EXPECT_EQ(s.frame(), (Lines{"shape picture 0,0 800x480", "cached cover -1,-1 802x482",
                                "bitmap erasable 0,0 800x800", "mask cover -1,-1 802x482"}));
    const QImage img = s.renderer.renderImage(s.harness->stage, 1);
    EXPECT_EQ(img.pixel(200, 100) | 0xFF000000u, qRgb(0, 0xAA, 0));
    EXPECT_EQ(img.pixel(200, 200) | 0xFF000000u, qRgb(0x88, 0x88, 0x88));
}

// A drawing limited by the painter's clip, as the window makes after a stroke, gives inside the
// clip the pixels of a whole drawing, masked cover included, and leaves the rest alone.
TEST(RenderStructure, ClippedDrawingOfAMaskedCoverMatchesTheWhole) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: picture, shape: {rect: [0, 0, 800, 480], fill: "#00AA00"}}
      - {name: cover, symbol: Cover, cache: true}
  - name: Cover
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: {linear: {from: [0, 0], to: [800, 480], stops: [[0, "#888888"], [1, "#2244CC"]]}}}}
)");
    for (double scale : {1.0, 2.0}) {
        auto erasable = std::make_shared<QImageSurface>(800, 800, 0xFFFFFFFF, scale);
        auto bitmap = std::make_shared<Bitmap>(erasable);
        s.harness->root().addChild(bitmap);
        bitmap->setCached(true);
        bitmap->setVisible(false);
        s.find("cover").setMask(bitmap);
        QImageSurface drawn(800, 800, 0, scale);
        VectorPath path;
        path.thickness = 50;
        path.segments = {{{150, 200}, {420, 260}}};
        drawn.drawPath(path);
        erasable->drawSurface(drawn, BlendMode::Erase);

        const QImage whole = s.renderer.renderImage(s.harness->stage, scale);
        const QRect clip = QRectF(180 * scale, 150 * scale, 200 * scale, 120 * scale).toRect();
        QImage part(whole.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::magenta);
        {
            QPainter p(&part);
            p.setClipRect(clip);
            s.renderer.render(p, s.harness->stage, QTransform::fromScale(scale, scale));
        }
        int wrong = 0;
        for (int y = 0; y < whole.height(); y += 2)
            for (int x = 0; x < whole.width(); x += 2) {
                const QRgb want = clip.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgba();
                if (part.pixel(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
        EXPECT_EQ(whole.pixel(QPoint(285, 230) * scale) | 0xFF000000u, qRgb(0, 0xAA, 0))
            << "the stroke shows the picture";
        s.harness->root().removeChild(bitmap.get());
    }
}

// Colour-transformed objects keep their layer between frames until the transform or the
// content changes.
TEST(RenderStructure, AColourTransformColoursPlainShapesAsTheyAreDrawnAndIsALayerOtherwise) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: region, shape: {rect: [10, 10, 100, 100], fill: "#FFFFFF"}}
)");
    DisplayObject& region = s.find("region");
    auto centre = [&] {
        const QRgb c = s.renderer.renderImage(s.harness->stage, 1).pixel(50, 50) | 0xFF000000u;
        s.recording.take();
        return c;
    };
    region.setColorTransform(ColorTransform::tint(0xFF0000));
    EXPECT_EQ(s.frame(), (Lines{"shape region 10,10 100x100"}));
    EXPECT_EQ(centre(), qRgb(0xFF, 0, 0));
    region.setColorTransform(ColorTransform::tint(0x00FF00));
    EXPECT_EQ(s.frame(), (Lines{"shape region 10,10 100x100"}));
    EXPECT_EQ(centre(), qRgb(0, 0xFF, 0));

    // One that changes alpha: a layer, kept while it holds.
    ColorTransform faded = ColorTransform::tint(0x0000FF);
    faded.am = 0.5;
    region.setColorTransform(faded);
    EXPECT_EQ(s.frame(), (Lines{"layer region 9,9 102x102", "shape region 10,10 100x100"}));
    EXPECT_EQ(s.frame(), (Lines{"cached region 9,9 102x102"}));
    const QRgb c = centre();
    EXPECT_NEAR(qRed(c), 0x80, 2) << "half blue over the stage's white";
    EXPECT_NEAR(qBlue(c), 0xFF, 1);
}

// Overlays are painted last, in stage units at the device's scale; under one that hides the
// stage, nothing of the tree is drawn.
TEST(RenderStructure, OverlaysArePaintedOverTheTree) {
    struct Strip : Overlay {
        void paint(QPainter& p) const override { p.fillRect(QRectF(200, 430, 400, 50), QColor(0, 0, 255)); }
        bool pointerPress(Point) override { return false; }
        bool coversStage() const override { return false; }
        bool hidesStage() const override { return hides; }
        std::uint64_t revision() const override { return rev; }
        std::uint64_t rev = 1;
        bool hides = false;
    } strip;
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FF0000"}}
)");
    s.renderer.addOverlay(&strip);
    s.renderer.addOverlay(&strip);
    ASSERT_EQ(s.renderer.overlays().size(), 1u);
    const QImage img = s.renderer.renderImage(s.harness->stage, 2);
    EXPECT_EQ(img.pixel(800, 900) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(800, 800) | 0xFF000000u, qRgb(255, 0, 0));
    const auto before = s.renderer.overlaysRevision();
    strip.rev = 2;
    EXPECT_NE(s.renderer.overlaysRevision(), before);
    EXPECT_FALSE(s.frame().empty());
    strip.hides = true;
    EXPECT_TRUE(s.frame().empty()) << "the tree under an overlay that hides it";
    EXPECT_EQ(s.renderer.renderImage(s.harness->stage, 2).pixel(800, 900) | 0xFF000000u, qRgb(0, 0, 255));
    s.renderer.removeOverlay(&strip);
    EXPECT_TRUE(s.renderer.overlays().empty());
}

// Layers of objects that are gone are dropped after the next frame.
TEST(RenderStructure, LayersOfRemovedObjectsAreDropped) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: a, symbol: Box, cache: true}
      - {name: b, symbol: Box, cache: true, x: 200}
  - name: Box
    layers:
      - {shape: {rect: [0, 0, 100, 100], fill: "#FF0000"}}
)");
    s.frame();
    EXPECT_EQ(s.renderer.layersKept(), 2u);
    s.find("b").setVisible(false);
    s.frame();
    EXPECT_EQ(s.renderer.layersKept(), 1u);
}

}  // namespace
}  // namespace tt

namespace tt {
namespace {

// Transforms far off any screen, a pose behind the viewer and zero scales draw safely (nothing
// or something) and never crash or hang.
TEST(RenderStructure, OddTransformsDrawSafely) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: huge, symbol: Box, cache: true}
      - {name: flat, symbol: Box, scaleX: 0}
      - name: behind
        symbol: Box
        pose: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 400, 240, -2000, 1]
        filters: [{dropShadow: {color: "#000000", alpha: 1, angle: 45, blurX: 5, blurY: 5, distance: 5, strength: 1, quality: 1}}]
      - name: edge
        symbol: Box
        pose: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 400, 240, -768, 1]
      - {name: far, symbol: Box, x: 1e9, y: -1e9, colorTransform: {rm: 0, gm: 0, bm: 0, am: 1, ro: 9, go: 9, bo: 9, ao: 0}}
  - name: Box
    layers:
      - {shape: {rect: [-50, -50, 100, 100], fill: "#FF0000"}}
      - {text: {string: "x", box: [0, 0, 50, 20]}}
)");
    s.find("huge").setScaleX(1e12);
    s.find("huge").setScaleY(1e12);
    for (double scale : {1.0, 2.4}) {
        const QImage img = s.renderer.renderImage(s.harness->stage, scale);
        EXPECT_FALSE(img.isNull());
    }
}

}  // namespace
}  // namespace tt

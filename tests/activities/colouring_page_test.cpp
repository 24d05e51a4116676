// The colouring page: a palette press chooses the colour, a tap that did not move the picture
// gives the tapped region a copy of it (not the line art), clear whitens the regions and blackens
// the line art, and zoom doubles the picture, lets it be dragged, and puts it back.
#include "activities/colouring_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/graphic.h"
#include "support/stage_harness.h"

namespace tt {

// Failures name the transform's parts.
void PrintTo(const ColorTransform& t, std::ostream* os) {
    *os << "{rm " << t.rm << ", gm " << t.gm << ", bm " << t.bm << ", am " << t.am << ", ro " << t.ro
        << ", go " << t.go << ", bo " << t.bo << ", ao " << t.ao << "}";
}

namespace {

// The picture stands at (100, 50) in the colouring clip, which stands at (0, 0) on the stage. Its
// paper (drawn on the picture itself) is 300 x 200; region r1 is the square 20..120, r2 the square
// 160..260 (picture units, y 20..120 for both); the line art outlines both squares with 6-unit
// strokes and draws a stroke from (140, 150) to (280, 150) on the paper.
const char* kPage = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: cp, symbol: tt01_805}
  - name: tt01_805
    layers:
      - {name: color_mc, symbol: Picture, x: 100, y: 50}
      - {name: pallet_mc, symbol: Palette, x: 40, y: 400}
      - {name: currentColor_mc, symbol: Swatch, x: 700, y: 20}
      - {name: eraseColore, symbol: Eraser, x: 700, y: 100}
      - {name: BBBB, symbol: Zoom, x: 700, y: 200}
      - {name: BBmm, symbol: Zoom, x: 700, y: 200, visible: false}
      - {name: moveMusic, symbol: Marker}
  - name: Picture
    layers:
      - {shape: {rect: [0, 0, 300, 200], fill: "#F0F0F0"}}
      - {name: r1, symbol: Square, x: 20, y: 20}
      - {name: r2, symbol: Square, x: 160, y: 20}
      - {name: lines_movie, symbol: Lines}
  - name: Square
    layers: [{shape: {rect: [0, 0, 100, 100], fill: "#FFFFFF"}}]
  - name: Lines
    layers:
      - {shape: {rect: [20, 20, 100, 100], stroke: {width: 6, color: "#000000"}}}
      - {shape: {rect: [160, 20, 100, 100], stroke: {width: 6, color: "#000000"}}}
      - {shape: {path: "M 140 150 L 280 150", stroke: {width: 6, color: "#000000"}}}
  - name: Swatch
    layers: [{shape: {ellipse: [0, 0, 60, 60], fill: "#FFFFFF"}}]
  - name: Eraser
    layers: [{shape: {rect: [0, 0, 60, 60], fill: "#DDDDDD"}}]
  - name: Zoom
    kind: button
    up: [{shape: {rect: [0, 0, 60, 60], fill: "#88CCFF"}}]
  - name: Marker
    frames: 10
    layers: [{frames: [2, 10], shape: {ellipse: [-20, -20, 40, 40], fill: "#FFDD00"}}]
  - name: Dot
    kind: button
    up: [{shape: {ellipse: [0, 0, 28, 28], fill: "#888888"}}]
  - name: Palette
    layers:
      - {name: white_btn, symbol: Dot, x: 0}
      - {name: gray_btn, symbol: Dot, x: 30}
      - {name: magenta_btn, symbol: Dot, x: 60}
      - {name: cyan_btn, symbol: Dot, x: 90}
      - {name: blue_btn, symbol: Dot, x: 120}
      - {name: green_btn, symbol: Dot, x: 150}
      - {name: purpal_btn, symbol: Dot, x: 180}
      - {name: red_btn, symbol: Dot, x: 210}
      - {name: yellow_btn, symbol: Dot, x: 240}
      - {name: brown_btn, symbol: Dot, x: 270}
      - {name: orange_btn, symbol: Dot, x: 300}
      - {name: black_btn, symbol: Dot, x: 330}
      - {name: blue2_btn, symbol: Dot, x: 360}
      - {name: r2_btn, symbol: Dot, x: 390}
      - {name: r3_btn, symbol: Dot, x: 420}
      - {name: b2_btn, symbol: Dot, x: 450}
      - {name: o2_btn, symbol: Dot, x: 480}
      - {name: g2_btn, symbol: Dot, x: 510}
      - {name: o3_btn, symbol: Dot, x: 540}
      - {name: g3_btn, symbol: Dot, x: 570}
      - {name: r4_btn, symbol: Dot, x: 600}
      - {name: g4_btn, symbol: Dot, x: 630}
      - {name: r5_btn, symbol: Dot, x: 660}
      - {name: r6_btn, symbol: Dot, x: 690}
)";

// The palette in order, with the colour each button gives.
const std::vector<std::pair<std::string, Argb>> kPalette = {
    {"white_btn", 0xFFFFFF},  {"gray_btn", 0x727272},  {"magenta_btn", 0xFF58AA}, {"cyan_btn", 0x00CCFF},
    {"blue_btn", 0x00AA84},   {"green_btn", 0x00B700}, {"purpal_btn", 0x9966FF},  {"red_btn", 0xFF0000},
    {"yellow_btn", 0xFFFF00}, {"brown_btn", 0xCC6600}, {"orange_btn", 0xFF9900},  {"black_btn", 0x000000},
    {"blue2_btn", 0x0033FF},  {"r2_btn", 0xB90000},    {"r3_btn", 0xFF99FF},      {"b2_btn", 0x3399FF},
    {"o2_btn", 0xFFCC00},     {"g2_btn", 0x00FF00},    {"o3_btn", 0xFFCC99},      {"g3_btn", 0xCCCCCC},
    {"r4_btn", 0xFFDDFF},     {"g4_btn", 0xBBFF00},    {"r5_btn", 0xFF66FF},      {"r6_btn", 0xCC9900},
};

// A full tint written out by hand: multipliers 0, offsets the colour's components, alpha kept.
ColorTransform tintOf(Argb rgb) {
    ColorTransform t;
    t.rm = t.gm = t.bm = 0;
    t.ro = (rgb >> 16) & 0xFF;
    t.go = (rgb >> 8) & 0xFF;
    t.bo = rgb & 0xFF;
    return t;
}

const ColorTransform kIdentity;

// Stage points: picture (px, py) is stage (100 + px, 50 + py) while the picture is not moved.
constexpr Point kInR1{150, 120};         // picture (50, 70)
constexpr Point kInR2{290, 120};         // picture (190, 70)
constexpr Point kOnR1Line{120, 120};     // picture (20, 70): r1's left edge
constexpr Point kOnPaperLine{340, 200};  // picture (240, 150): the stroke on the paper
constexpr Point kOnPaper{340, 230};      // picture (240, 180)
constexpr Point kZoomButton{730, 230};
constexpr Point kEraser{730, 130};

struct Page {
    Page() {
        registerColouringPage(registry);
        h = test::StageHarness::fromText(kPage, registry);
    }
    Clip& cp() const { return *h->clip("cp"); }
    Clip& picture() const { return *h->clip("cp/color_mc"); }
    DisplayObject& at(const std::string& path) const { return *h->find("cp/" + path); }
    int field(const std::string& name) const { return cp().fields().getInt(name); }
    void choose(const std::string& button) {
        const Rect b = at("pallet_mc/" + button).boundsOnStage();
        h->tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tap(Point p) { h->tap(p.x, p.y); }
    void drag(Point from, Point to) {
        h->stage.pointerPress(from);
        h->stage.pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        h->stage.pointerMove(to);
        h->stage.pointerRelease(to);
    }
    std::vector<std::string>& sounds() { return h->fakes.sound.events; }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
};

TEST(ColouringPage, RestsWithTheIdentityColourAndTheDrawnZoomButtons) {
    Page page;
    EXPECT_FALSE(page.cp().isPlaying());
    EXPECT_EQ(page.cp().frame(), 1);
    EXPECT_TRUE(page.at("BBBB").visible());
    EXPECT_FALSE(page.at("BBmm").visible());
    EXPECT_EQ(page.at("currentColor_mc").colorTransform(), kIdentity);
    for (const char* f : {"Move_YN", "LeftXX", "TopXX", "SMoveX", "SMoveY", "EMoveX", "EMoveY"}) {
        EXPECT_TRUE(page.cp().fields().has(f)) << f;
        EXPECT_EQ(page.field(f), 0) << f;
    }
}

TEST(ColouringPage, EachPaletteButtonChoosesItsOwnColourOnThePress) {
    Page page;
    for (const auto& [button, colour] : kPalette) {
        const Rect b = page.at("pallet_mc/" + button).boundsOnStage();
        page.h->stage.pointerPress({b.x + 14, b.y + 14});  // chosen before the release
        EXPECT_EQ(page.at("currentColor_mc").colorTransform(), tintOf(colour)) << button;
        page.h->stage.pointerRelease({b.x + 14, b.y + 14});
        page.tap(kInR1);
        EXPECT_EQ(page.at("color_mc/r1").colorTransform(), tintOf(colour)) << button;
    }
    EXPECT_EQ(page.at("color_mc/r2").colorTransform(), kIdentity);
}

TEST(ColouringPage, AFilledRegionKeepsItsColourWhenAnotherIsChosen) {
    Page page;
    page.choose("red_btn");
    page.tap(kInR1);
    page.choose("blue_btn");
    page.tap(kInR2);
    EXPECT_EQ(page.at("color_mc/r1").colorTransform(), tintOf(0xFF0000));
    EXPECT_EQ(page.at("color_mc/r2").colorTransform(), tintOf(0x00AA84));
    EXPECT_EQ(page.at("currentColor_mc").colorTransform(), tintOf(0x00AA84));
}

// The fill rule, case by case. `before` runs first (sounds are forgotten after it), then `act`;
// then the transforms of r1, r2 and the picture, the sounds and the fill marker are compared.
struct FillCase {
    const char* name;
    std::function<void(Page&)> before;
    std::function<void(Page&)> act;
    ColorTransform r1, r2, picture;
    std::vector<std::string> sounds;
    int markerFrame;  // 1: the marker did not start
    Point markerAt;   // in the colouring clip, when it started
};

const ColorTransform kRed = tintOf(0xFF0000);
const ColorTransform kWhite = tintOf(0xFFFFFF);

const FillCase kFillCases[] = {
    {"no palette press yet: the region takes the identity, also after a clear whitened it",
     [](Page& p) { p.tap(kEraser); },
     [](Page& p) { p.tap(kInR1); },
     kIdentity,
     kWhite,
     kIdentity,
     {"aaad"},
     2,
     kInR1},
    {"a tap on a region's outline fills nothing",
     [](Page& p) { p.choose("red_btn"); },
     [](Page& p) { p.tap(kOnR1Line); },
     kIdentity,
     kIdentity,
     kIdentity,
     {},
     1,
     {}},
    {"a tap on a line drawn over the paper fills nothing",
     [](Page& p) { p.choose("red_btn"); },
     [](Page& p) { p.tap(kOnPaperLine); },
     kIdentity,
     kIdentity,
     kIdentity,
     {},
     1,
     {}},
    {"a point of no region: the picture itself takes the colour",
     [](Page& p) { p.choose("red_btn"); },
     [](Page& p) { p.tap(kOnPaper); },
     kIdentity,
     kIdentity,
     kRed,
     {"aaad"},
     2,
     kOnPaper},
    {"quick fills overlap: aaad twice and no stop of all sounds",
     [](Page& p) { p.choose("red_btn"); },
     [](Page& p) {
         p.tap(kInR1);
         p.h->tick();
         p.tap(kInR2);
     },
     kRed,
     kRed,
     kIdentity,
     {"aaad", "aaad"},
     2,
     kInR2},
    {"not zoomed, a drag does not move the picture and fills where it is lifted",
     [](Page& p) { p.choose("red_btn"); },
     [](Page& p) {
         p.drag({140, 110}, kInR1);
     },
     kRed,
     kIdentity,
     kIdentity,
     {"aaad"},
     2,
     kInR1},
    {"zoomed, a tap that does not move the picture fills",
     [](Page& p) {
         p.choose("red_btn");
         p.tap(kZoomButton);
     },
     [](Page& p) {
         p.tap({161.3, 147.7});
     },  // picture (30.65, 48.85): in r1
     kRed,
     kIdentity,
     kIdentity,
     {"aaad"},
     2,
     {161.3, 147.7}},
    {"zoomed, a drag that keeps the whole parts of the position fills",
     [](Page& p) {
         p.choose("red_btn");
         p.tap(kZoomButton);
     },
     [](Page& p) {
         p.drag({200, 200}, {200.4, 200.7});
     },  // the picture moves to (100.4, 50.7)
     kRed,
     kIdentity,
     kIdentity,
     {"aaad"},
     2,
     {200.4, 200.7}},
    {"zoomed, a drag of a fraction across a whole number fills nothing",
     [](Page& p) {
         p.choose("red_btn");
         p.tap(kZoomButton);
     },
     [](Page& p) {
         p.drag({200, 200}, {199.8, 200});
     },  // the picture moves to (99.8, 50): x 99
     kIdentity,
     kIdentity,
     kIdentity,
     {},
     1,
     {}},
    {"zoomed, a real drag lifted over the region fills nothing",
     [](Page& p) {
         p.choose("red_btn");
         p.tap(kZoomButton);
     },
     [](Page& p) {
         p.drag({200, 200}, {260, 230});
     },
     kIdentity,
     kIdentity,
     kIdentity,
     {},
     1,
     {}},
};

TEST(ColouringPage, FillRule) {
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.name);
        Page page;
        c.before(page);
        page.sounds().clear();
        c.act(page);
        EXPECT_EQ(page.at("color_mc/r1").colorTransform(), c.r1);
        EXPECT_EQ(page.at("color_mc/r2").colorTransform(), c.r2);
        EXPECT_EQ(page.picture().colorTransform(), c.picture);
        EXPECT_EQ(page.sounds(), c.sounds);
        Clip& marker = *page.h->clip("cp/moveMusic");
        EXPECT_EQ(marker.frame(), c.markerFrame);
        if (c.markerFrame == 2) {
            EXPECT_TRUE(marker.isPlaying());
            EXPECT_DOUBLE_EQ(marker.x(), c.markerAt.x);
            EXPECT_DOUBLE_EQ(marker.y(), c.markerAt.y);
        } else {
            EXPECT_DOUBLE_EQ(marker.x(), 0);
            EXPECT_DOUBLE_EQ(marker.y(), 0);
        }
        EXPECT_EQ(page.h->stage.dragging(), nullptr);
    }
}

TEST(ColouringPage, ClearWhitensRegionsBlackensTheLinesAndKeepsColourSwatchAndZoom) {
    Page page;
    page.choose("green_btn");
    page.tap(kInR1);
    page.tap(kZoomButton);
    page.drag({200, 200}, {150, 170});  // the zoomed picture moves by (-50, -30)
    page.tap(kEraser);
    EXPECT_EQ(page.at("color_mc/r1").colorTransform(), kWhite);
    EXPECT_EQ(page.at("color_mc/r2").colorTransform(), kWhite);
    EXPECT_EQ(page.at("color_mc/lines_movie").colorTransform(), tintOf(0x000000));
    EXPECT_EQ(page.picture().colorTransform(), kIdentity);
    EXPECT_EQ(page.at("currentColor_mc").colorTransform(), tintOf(0x00B700));
    EXPECT_EQ(page.field("Move_YN"), 1);
    EXPECT_DOUBLE_EQ(page.picture().scaleX(), 2);
    EXPECT_DOUBLE_EQ(page.picture().x(), 50);
    EXPECT_DOUBLE_EQ(page.picture().y(), 20);
    EXPECT_FALSE(page.at("BBBB").visible());
    EXPECT_TRUE(page.at("BBmm").visible());
    // and the current colour still fills (the region is under stage (150, 170) now: picture (50, 75))
    page.tap({150, 170});
    EXPECT_EQ(page.at("color_mc/r1").colorTransform(), tintOf(0x00B700));
}

TEST(ColouringPage, ZoomDoublesAboutTheOriginAndZoomOutPutsBackTheWholeNumberPosition) {
    Page page;
    page.picture().setPosition(100.75, 50.25);  // a fraction before zooming in is lost
    page.tap(kZoomButton);
    EXPECT_EQ(page.field("Move_YN"), 1);
    EXPECT_EQ(page.field("LeftXX"), 100);
    EXPECT_EQ(page.field("TopXX"), 50);
    EXPECT_DOUBLE_EQ(page.picture().scaleX(), 2);
    EXPECT_DOUBLE_EQ(page.picture().scaleY(), 2);
    EXPECT_DOUBLE_EQ(page.picture().x(), 100.75);  // the origin stays where it is
    EXPECT_FALSE(page.at("BBBB").visible());
    EXPECT_TRUE(page.at("BBmm").visible());

    page.drag({300, 300}, {180.5, 260.5});
    EXPECT_DOUBLE_EQ(page.picture().x(), 100.75 - 119.5);
    EXPECT_EQ(page.field("SMoveX"), 100);
    EXPECT_EQ(page.field("EMoveX"), -18);  // -18.75 truncated toward zero
    EXPECT_EQ(page.field("EMoveY"), 10);   // 50.25 - 39.5 = 10.75

    page.tap(kZoomButton);  // BBmm lies where BBBB was
    EXPECT_EQ(page.field("Move_YN"), 0);
    EXPECT_DOUBLE_EQ(page.picture().scaleX(), 1);
    EXPECT_DOUBLE_EQ(page.picture().scaleY(), 1);
    EXPECT_DOUBLE_EQ(page.picture().x(), 100);
    EXPECT_DOUBLE_EQ(page.picture().y(), 50);
    EXPECT_TRUE(page.at("BBBB").visible());
    EXPECT_FALSE(page.at("BBmm").visible());

    // not zoomed any more: a drag leaves the picture where it is
    page.drag({300, 200}, {250, 180});
    EXPECT_DOUBLE_EQ(page.picture().x(), 100);
}

TEST(ColouringPage, LiftingTheFingerOffThePictureEndsTheDrag) {
    Page page;
    page.tap(kZoomButton);
    page.drag({200, 200}, {54, 414});  // lifted over the white palette button, above the picture
    EXPECT_EQ(page.h->stage.dragging(), nullptr);
    const double x = page.picture().x();
    page.h->stage.pointerMove({10, 10});
    EXPECT_DOUBLE_EQ(page.picture().x(), x);
}

}  // namespace
}  // namespace tt

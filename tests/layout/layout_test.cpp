// Every screen of the tour, in the three languages, is laid out for a child: texts inside their
// cards, controls on the stage, hit areas covering what is drawn, no two controls on one spot.
// The screens are reached through the app's own code, as `tunetoy --offscreen` reaches them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "activities/find_game.h"
#include "activities/instrument_keyboard.h"
#include "activities/shape_puzzle.h"
#include "app/app.h"
#include "app/command_line.h"
#include "app/tour.h"
#include "layout/layout_check.h"
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/clip.h"
#include "platform/display/graphic_object.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::LayoutCheck;
using test::LayoutFault;

template <class B>
bool within(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (p->type() == DisplayObject::Type::Clip && static_cast<const Clip*>(p)->behaviourAs<B>())
            return true;
    }
    return false;
}

// Where a rule plainly does not fit a kind of control.
bool appExemption(const std::string& rule, const DisplayObject& control) {
    // The 17 keys of the big piano share the stage's width, so they are narrower than 60 units
    // (each is 44 wide): a key may be that narrow where it is at least 120 tall (they are 276).
    if (within<InstrumentKeyboard>(control)) return rule == "size" && control.boundsOnStage().height >= 120;
    // Puzzle pieces are dragged over one another and over their shadows, and the success show
    // covers the solved puzzle while it plays. A puzzle's raised tray takes the piece dropped on
    // it, not a tap.
    if (within<ShapePuzzle>(control)) return rule == "overlap" || rule == "covered" || rule == "look";
    // The things to find hide behind and among the picture's own objects: a child finds them by
    // the part that peeks out.
    if (within<FindGame>(control)) return rule == "covered" || rule == "panel";
    // A scratch cover (the root's maskN) answers a rub anywhere on it through the book's
    // whole-stage listeners, which the check does not see: the spot it shows to rub is answered.
    if (rule == "look") {
        for (const DisplayObject* p = &control; p->parent(); p = p->parent())
            if (!p->parent()->parent() && p->name().rfind("mask", 0) == 0) return true;
    }
    return false;
}

// The words of a text as a child reads them: an HTML text without its tags.
std::string wordsOf(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Text) return static_cast<const TextField&>(o).plainText();
    const auto* g = dynamic_cast<const GraphicObject*>(&o);
    const auto* t = g ? std::get_if<TextDef>(&g->graphic()) : nullptr;
    if (!t) return {};
    if (!t->html) return t->text;
    std::string out;
    bool inTag = false;
    for (char c : t->text) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            out += c;
    }
    return out;
}

// Numbers that the app shows in Arabic are written in Arabic-Indic digits: every text shown on an
// Arabic screen that holds a digit 0 to 9, but the exit panel's status line and links, which are
// quoted as the code and the promotion server give them.
void latinDigits(const DisplayObject& o, std::vector<LayoutFault>& out) {
    if (!o.visible() || o.name() == "ExitClipe") return;
    const std::string words = wordsOf(o);
    if (words.find_first_of("0123456789") != std::string::npos)
        out.push_back({"digits", LayoutCheck::pathOf(o), "a number in Latin digits on an Arabic screen"});
    for (const auto& c : o.children()) latinDigits(*c, out);
}

TEST(Layout, EveryScreenOfTheTourInEachLanguage) {
    std::string error;
    const auto options = parseCommandLine({"--offscreen"}, error);
    ASSERT_TRUE(options) << error;
    App app(*options);
    std::string errors;
    ASSERT_TRUE(app.load(std::string(TT_BUILD_DIR) + "/assets", errors)) << errors;
    app.start();

    LayoutCheck check(appExemption);
    std::vector<std::string> screens;
    int withBanner = 0;  // screens with the advert banner over them
    std::map<std::string, std::vector<LayoutFault>> faults;
    Tour tour(app, "");
    tour.setScreenHook([&](const std::string& screen) {
        screens.push_back(screen);
        std::vector<LayoutCheck::Cover> covers;
        const auto banner = app.simulatedAds().bannerStatus();
        if (banner.visible && banner.loaded) {
            covers.push_back({"the advert banner", SimulatedAdExtension::bannerRect()});
            ++withBanner;
        }
        auto found = check.check(app.stage(), covers);
        // Before a language is chosen (the start screen) the app writes every language at once.
        const Root* root = app.stage().root();
        if (screen.rfind("ar/", 0) == 0 && root && root->fields().getInt("FrameLang") == 1)
            latinDigits(*root, found);
        if (!found.empty()) faults[screen] = std::move(found);
    });
    std::ostringstream log;
    EXPECT_EQ(tour.run(log), 0) << log.str();

    // The walk met every kind of screen in each language (menus, pages, the exit panel, the
    // grown-up's gate).
    for (const char* lang : {"ar", "en", "fr"}) {
        for (const char* name :
             {"scene1_start", "scene1_gate", "scene2_menu", "scene2_gate", "scene2_exit_panel",
              "scene2_exit_panel_gate", "scene3_page03", "scene4_page03", "scene5_page12", "scene6_page05",
              "scene7_page12", "scene8_page10"}) {
            EXPECT_NE(std::find(screens.begin(), screens.end(), std::string(lang) + "/" + name),
                      screens.end())
                << lang << "/" << name;
        }
    }
    EXPECT_GT(withBanner, 0) << "no screen showed the advert banner";
    std::ostringstream report;
    std::size_t count = 0;
    for (const auto& [screen, list] : faults) {
        for (const LayoutFault& f : list) {
            report << screen << ": " << f.rule << ": " << f.object << ": " << f.detail << '\n';
            ++count;
        }
    }
    EXPECT_EQ(count, 0u) << "layout faults on " << faults.size() << " of " << screens.size() << " screens:\n"
                         << report.str();
}

// The check finds each kind of fault on a small screen made to have them, and names the object.
TEST(Layout, TheCheckNamesEachKindOfFault) {
    const std::string yaml = R"(
root: Screen
symbols:
  - name: Screen
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: card, symbol: Card, x: 20, y: 20}
      - {name: small, symbol: SmallHit, x: 300, y: 40}
      - {name: left, symbol: Tile, x: 500, y: 40}
      - {name: right, symbol: Tile, x: 540, y: 40}
      - {name: low, symbol: Tile, x: 300, y: 440}
      - {name: idle, symbol: Idle, x: 300, y: 240}
      - {name: fine, symbol: Tile, x: 40, y: 300}
      - {name: banner, symbol: Tile, x: 40, y: 180}
      - {name: box, symbol: Box, x: 600, y: 300}
  - name: Box
    layers:
      - {shape: {roundRect: [0, 0, 120, 100], radius: 10, fill: "#F6F0FF"}}
      - {name: out, symbol: Tile, x: 80, y: 15}
  - name: Card
    layers:
      - {shape: {roundRect: [0, 0, 146, 100], radius: 20, fill: "#FFE6D1", stroke: {width: 4, color: "#FF8C42"}}}
      - {text: {string: "Tambourine and more", box: [0, 30, 146, 40], font: Andika, size: 28, bold: true}}
  - name: SmallHit
    kind: button
    sound: click
    up: [{shape: {ellipse: [0, 0, 80, 80], fill: "#3D8BFF"}}]
    hit: [{shape: {rect: [20, 20, 40, 40], fill: "#01FFFFFF"}}]
  - name: Tile
    kind: button
    sound: click
    up: [{shape: {rect: [0, 0, 70, 70], fill: "#2DB84C"}}]
  - name: Idle
    kind: button
    up: [{shape: {rect: [0, 0, 70, 70], fill: "#8E5CF0"}}]
)";
    BehaviourRegistry registry;
    auto h = test::StageHarness::fromText(yaml, registry);
    ASSERT_TRUE(h && h->stage.root());
    LayoutCheck check;
    std::map<std::string, std::string> found;  // object -> rules
    for (const LayoutFault& f : check.check(h->stage, {{"a banner", {30, 200, 200, 60}}}))
        found[f.object] += f.rule + " ";

    EXPECT_NE(found["card/#1 (\"Tambourine and more\")"].find("text"), std::string::npos);
    EXPECT_NE(found["small"].find("hit"), std::string::npos);
    EXPECT_NE(found["small"].find("size"), std::string::npos);
    EXPECT_NE(found["left"].find("overlap"), std::string::npos);
    EXPECT_NE(found["low"].find("offstage"), std::string::npos);
    EXPECT_NE(found["idle"].find("dead"), std::string::npos);
    EXPECT_NE(found["banner"].find("covered"), std::string::npos);
    EXPECT_NE(found["box/out"].find("panel"), std::string::npos);
    EXPECT_EQ(found.count("fine"), 0u) << found["fine"];
    EXPECT_EQ(found.size(), 7u);  // nothing else: the backdrop, the card and the right tile are fine
}

// One label size per menu: the check names the card whose label is shrunk alone, and lets be a
// menu whose labels share their size, labels at another place on the cards (their number
// badges), and two cards that make no menu.
TEST(Layout, TheCheckNamesALabelShrunkAloneInItsMenu) {
    const std::string yaml = R"(
root: Screen
symbols:
  - name: Screen
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFFFFF"}}
      - {name: shrunk, symbol: ShrunkMenu, x: 20, y: 20}
      - {name: even, symbol: EvenMenu, x: 20, y: 250}
      - {name: pair, symbol: Pair, x: 500, y: 250}
  - name: Hit
    kind: button
    sound: click
    up: [{shape: {rect: [0, 0, 140, 120], fill: "#01FFFFFF"}}]
  - name: Card
    layers:
      - {shape: {roundRect: [0, 0, 140, 120], radius: 16, fill: "#FFE6D1"}}
  - name: Card24
    layers:
      - {symbol: Card}
      - {text: {string: "Drum", box: [8, 60, 124, 40], font: Andika, size: 24, bold: true, align: centre}}
      - {text: {string: "1", box: [4, 4, 30, 30], font: Andika, size: 18, bold: true, align: centre}}
      - {name: a, symbol: Hit}
  - name: Card20
    layers:
      - {symbol: Card}
      - {text: {string: "Bells", box: [8, 60, 124, 40], font: Andika, size: 20, bold: true, align: centre}}
      - {text: {string: "2", box: [4, 4, 30, 30], font: Andika, size: 18, bold: true, align: centre}}
      - {name: a, symbol: Hit}
  - name: ShrunkMenu
    layers:
      - {name: one, symbol: Card24, x: 0, y: 0}
      - {name: two, symbol: Card24, x: 150, y: 0}
      - {name: three, symbol: Card20, x: 300, y: 0}
  - name: EvenMenu
    layers:
      - {name: one, symbol: Card24, x: 0, y: 0}
      - {name: two, symbol: Card24, x: 150, y: 0}
      - {name: three, symbol: Card24, x: 300, y: 0}
  - name: Pair
    layers:
      - {name: one, symbol: Card24, x: 0, y: 0}
      - {name: two, symbol: Card20, x: 150, y: 0}
)";
    BehaviourRegistry registry;
    auto h = test::StageHarness::fromText(yaml, registry);
    ASSERT_TRUE(h && h->stage.root());
    LayoutCheck check;
    std::vector<std::string> found;
    for (const LayoutFault& f : check.check(h->stage))
        if (f.rule == "labels") found.push_back(f.object + ": " + f.detail);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("shrunk/three/#1 (\"Bells\"): size 20.0, while 2 of the 3 labels", 0), 0u)
        << found[0];
}

// The faults of one rule that the check finds on a screen: object -> what it says.
std::map<std::string, std::string> faultsOf(const std::string& yaml, const std::string& rule) {
    BehaviourRegistry registry;
    auto h = test::StageHarness::fromText(yaml, registry);
    EXPECT_TRUE(h && h->stage.root());
    std::map<std::string, std::string> found;
    if (!h || !h->stage.root()) return found;
    LayoutCheck check;
    for (const LayoutFault& f : check.check(h->stage))
        if (f.rule == rule) found[f.object] += f.detail + " ";
    return found;
}

// Rule "look": a raised or framed face with a word on it is taken for a button; one that a tap
// does nothing on is named, a flat one, a live one and a title bar wider than any control are not.
TEST(Layout, LookOfAControlTakesATap) {
    const auto found = faultsOf(R"(
root: Screen
symbols:
  - name: Screen
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFF7EC"}}
      - {name: raised, symbol: Raised, x: 20, y: 20}
      - {name: framed, symbol: Framed, x: 260, y: 20}
      - {name: flat, symbol: Flat, x: 500, y: 20}
      - {name: live, symbol: Raised, x: 20, y: 200}
      - {name: key, symbol: Key, x: 20, y: 200}
      - {name: title, symbol: Title, x: 20, y: 380}
  - name: Raised
    layers:
      - {shape: {roundRect: [0, 6, 200, 70], radius: 20, fill: "#A84A00"}}
      - {shape: {roundRect: [0, 0, 200, 70], radius: 20, fill: "#FF8C42"}}
      - {text: {string: "Piano", box: [10, 16, 180, 40], font: Andika, size: 28, bold: true, align: centre}}
  - name: Framed
    layers:
      - {shape: {roundRect: [0, 0, 200, 70], radius: 20, fill: "#14B8A6", stroke: {width: 3, color: "#FFFFFF"}}}
      - {text: {string: "Drum", box: [10, 16, 180, 40], font: Andika, size: 28, bold: true, align: centre}}
  - name: Flat
    layers:
      - {shape: {roundRect: [0, 0, 200, 70], radius: 20, fill: "#FFE6D1"}}
      - {text: {string: "Guitar", box: [10, 16, 180, 40], font: Andika, size: 28, bold: true, align: centre}}
  - name: Key
    kind: button
    sound: click
    up: [{shape: {rect: [0, 0, 200, 76], fill: "#01FFFFFF"}}]
  - name: Title
    layers:
      - {shape: {roundRect: [0, 4, 460, 64], radius: 32, fill: "#26000000"}}
      - {shape: {roundRect: [0, 0, 460, 64], radius: 32, fill: "#FFFFFF", stroke: {width: 4, color: "#FF8C42"}}}
      - {text: {string: "Meet the instruments", box: [16, 12, 428, 40], font: Andika, size: 28, align: centre}}
)",
                                "look");
    EXPECT_NE(found.count("raised/#1"), 0u);
    EXPECT_NE(found.count("framed/#0"), 0u);
    EXPECT_EQ(found.size(), 2u) << "flat, live and title are no fault";
}

// Rule "round": the corner of a square under a round button, and an edge that passes just by it,
// show as part of the button; a panel it stands on wholly, a halo round it and a square well away
// do not.
TEST(Layout, NothingDrawnOutsideARoundButtonsCircle) {
    const auto found = faultsOf(R"(
root: Screen
symbols:
  - name: Screen
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#F0FFFC"}}
      - {name: square, shape: {rect: [90, 40, 64, 64], fill: "#80402A32"}}
      - {name: corner, symbol: Round, x: 80, y: 100}
      - {name: panel, shape: {roundRect: [200, 20, 200, 200], radius: 20, fill: "#FFFFFF"}}
      - {name: onPanel, symbol: Round, x: 300, y: 120}
      - {name: edge, symbol: Round, x: 300, y: 257}
      - {name: halo, shape: {ellipse: [530, 70, 100, 100], fill: "#C0FFC93C"}}
      - {name: glowing, symbol: Round, x: 580, y: 120}
      - {name: far, shape: {rect: [40, 300, 40, 40], fill: "#FF000000"}}
      - {name: clear, symbol: Round, x: 150, y: 360}
  - name: Round
    kind: button
    sound: click
    up:
      - {shape: {ellipse: [-34, -29, 68, 68], fill: "#0B6E63"}}
      - {shape: {ellipse: [-34, -34, 68, 68], fill: "#14B8A6", stroke: {width: 4, color: "#FFFFFF"}}}
)",
                                "round");
    ASSERT_EQ(found.count("corner"), 1u);
    EXPECT_NE(found.at("corner").find("square"), std::string::npos) << found.at("corner");
    ASSERT_EQ(found.count("edge"), 1u);
    EXPECT_NE(found.at("edge").find("panel"), std::string::npos) << found.at("edge");
    EXPECT_EQ(found.size(), 2u) << "onPanel, glowing and clear are no fault";
}

}  // namespace
}  // namespace tt

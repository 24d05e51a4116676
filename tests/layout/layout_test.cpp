// Every screen of the tour, in the three languages, is laid out for a child: texts inside their
// cards, controls on the stage, hit areas covering what is drawn, no two controls on one spot.
// The screens are reached through the app's own code, as `tunetoy --offscreen` reaches them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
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
#include "platform/display/stage.h"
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
    // covers the solved puzzle while it plays.
    if (within<ShapePuzzle>(control)) return rule == "overlap" || rule == "covered";
    // The things to find hide behind and among the picture's own objects: a child finds them by
    // the part that peeks out.
    if (within<FindGame>(control)) return rule == "covered" || rule == "panel";
    return false;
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

}  // namespace
}  // namespace tt

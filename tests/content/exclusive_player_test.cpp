// Exclusive players: a tap starts one player's piece and cuts off the others of its set.
#include "content/exclusive_player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/display/content_loader.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// Three players of the s set, the reset control (6 frames), two players of song group 1 whose
// timelines end on frames 20 and 30. Each control `a` is an 80-unit square; the s players sound
// their tune on frame 3, the m players on frame 2.
const char* kPlayers = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: s1, symbol: Symbol23_241, x: 0, y: 0}
      - {name: s2, symbol: Symbol22_240, x: 100, y: 0}
      - {name: s3, symbol: Symbol21_239, x: 200, y: 0}
      - {name: reset, symbol: Symbol25_242, x: 300, y: 0}
      - {name: m1, symbol: Symbol38_2151, x: 0, y: 200}
      - {name: m2, symbol: Symbol43_2152, x: 100, y: 200}
  - name: Pad
    layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]
  - name: Key
    kind: button
    up: [{shape: {rect: [0, 0, 80, 80], fill: "#0088FF"}}]
  - {name: Symbol23_241, frames: 3, sounds: {3: [tune1]}, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol22_240, frames: 3, sounds: {3: [tune2]}, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol21_239, frames: 3, sounds: {3: [tune3]}, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol25_242, frames: 6, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol38_2151, frames: 20, sounds: {2: [song1]}, layers: [{name: a, symbol: Key}]}
  - {name: Symbol43_2152, frames: 30, sounds: {2: [song2]}, layers: [{name: a, symbol: Key}]}
)";

const std::map<std::string, Point> kControls = {{"s1", {40, 40}},     {"s2", {140, 40}}, {"s3", {240, 40}},
                                                {"reset", {340, 40}}, {"m1", {40, 240}}, {"m2", {140, 240}}};

struct Step {
    const char* tap = nullptr;  // the player whose control is tapped, or
    int ticks = 0;              // frames of the timeline that pass
};

struct Expect {
    int frame;
    bool playing;
};

struct Case {
    const char* what;
    std::vector<Step> before;  // sounds are recorded from after these
    std::vector<Step> steps;
    std::vector<std::string> sounds;
    std::map<std::string, Expect> players;
};

const Case kCases[] = {
    {"s3 while s1 rests on its frame 3",
     {{"s1"}, {nullptr, 5}},
     {{"s3"}, {nullptr, 1}},
     {"stopAll", "tune3"},
     {{"s1", {1, false}}, {"s3", {3, false}}, {"s2", {1, false}}}},
    {"s3 again while it rests on its frame 3: silenced, its tune from the start",
     {{"s3"}, {nullptr, 2}},
     {{"s3"}, {nullptr, 1}},
     {"stopAll", "tune3"},
     {{"s3", {3, false}}}},
    {"an s player whose piece is over stays on its frame 3",
     {},
     {{"s2"}, {nullptr, 200}},
     {"stopAll", "tune2"},
     {{"s2", {3, false}}, {"s1", {1, false}}}},
    {"the reset with nothing playing: silence, and it comes back to rest on frame 1",
     {},
     {{"reset"}, {nullptr, 1}},
     {"stopAll"},
     {{"reset", {3, true}}, {"s1", {1, false}}, {"s2", {1, false}}, {"s3", {1, false}}}},
    {"the reset plays on past frame 3 to its last frame and rests on frame 1",
     {{"s2"}, {nullptr, 3}},
     {{"reset"}, {nullptr, 4}, {nullptr, 10}},
     {"stopAll"},
     {{"reset", {1, false}}, {"s2", {1, false}}}},
    {"the reset does not silence at its tap, only at frame 3",
     {{"s1"}, {nullptr, 2}},
     {{"reset"}},
     {},
     {{"reset", {2, true}}, {"s1", {3, false}}}},
    {"m2 tapped while m1 runs: silence at the tap, m1 rewound",
     {{"m1"}, {nullptr, 5}},
     {{"m2"}},
     {"stopAll", "song2"},
     {{"m1", {1, false}}, {"m2", {2, true}}}},
    {"m2 runs to its last frame, then rests on frame 1; m1 does not start",
     {{"m1"}, {nullptr, 5}},
     {{"m2"}, {nullptr, 27}},
     {"stopAll", "song2"},
     {{"m2", {29, true}}, {"m1", {1, false}}}},
    {"... one frame later its piece is over",
     {{"m2"}},
     {{nullptr, 28}},
     {},
     {{"m2", {1, false}}, {"m1", {1, false}}}},
    {"m1 ends at its own last frame, 20", {{"m1"}}, {{nullptr, 17}, {nullptr, 1}}, {}, {{"m1", {1, false}}}},
    {"back on frame 1 after its piece, its frame-1 action ran again: a tap still starts it once",
     {{"m1"}, {nullptr, 18}},
     {{"m1"}},
     {"stopAll", "song1"},
     {{"m1", {2, true}}}},
    {"m2 tapped while m2 runs: silenced and from frame 2 again",
     {{"m2"}, {nullptr, 10}},
     {{"m2"}},
     {"stopAll", "song2"},
     {{"m2", {2, true}}}},
    {"an m player does not touch the s set, nor an s player the m group",
     {{"s1"}, {nullptr, 2}, {"m1"}, {nullptr, 2}},
     {{"m2"}, {"s2"}, {nullptr, 1}},
     {"stopAll", "song2", "stopAll", "tune2"},
     {{"s1", {1, false}}, {"s2", {3, false}}, {"m1", {1, false}}, {"m2", {3, true}}}},
};

TEST(ExclusivePlayer, TapsCutOffTheOtherPlayersOfTheSet) {
    BehaviourRegistry registry;
    registerExclusivePlayers(registry);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto h = test::StageHarness::fromText(kPlayers, registry);
        auto run = [&](const std::vector<Step>& steps) {
            for (const Step& s : steps) {
                if (s.tap) {
                    const Point p = kControls.at(s.tap);
                    h->tap(p.x, p.y);
                }
                h->tick(s.ticks);
            }
        };
        run(c.before);
        h->fakes.sound.events.clear();
        run(c.steps);
        EXPECT_EQ(h->fakes.sound.events, c.sounds);
        for (const auto& [name, want] : c.players) {
            Clip* player = h->clip(name);
            ASSERT_NE(player, nullptr) << name;
            EXPECT_EQ(player->frame(), want.frame) << name;
            EXPECT_EQ(player->isPlaying(), want.playing) << name;
        }
    }
}

// A player's control must be of the kind its set uses: a clip in the s set, a plain button in a
// song group; the wrong kind does not load.
TEST(ExclusivePlayer, TheControlOfTheWrongKindIsALoadError) {
    BehaviourRegistry registry;
    registerExclusivePlayers(registry);
    struct Wrong {
        const char* yaml;
        const char* why;
    };
    const Wrong cases[] = {
        {R"(
root: Page
symbols:
  - {name: Page, layers: [{name: s1, symbol: Symbol23_241}]}
  - {name: Key, kind: button, up: [{shape: {rect: [0, 0, 80, 80], fill: "#0088FF"}}]}
  - {name: Symbol23_241, frames: 3, layers: [{name: a, symbol: Key}]}
)",
         "an s player whose a is a button"},
        {R"(
root: Page
symbols:
  - {name: Page, layers: [{name: m1, symbol: Symbol38_2151}]}
  - {name: Pad, layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: Symbol38_2151, frames: 20, layers: [{name: a, symbol: Pad}]}
)",
         "an m player whose a is a clip"},
        {R"(
root: Page
symbols:
  - {name: Page, layers: [{name: reset, symbol: Symbol25_242}]}
  - {name: Symbol25_242, frames: 6}
)",
         "a reset control without a"},
    };
    for (const Wrong& w : cases) {
        SCOPED_TRACE(w.why);
        ContentLoader loader({TT_TEST_FIXTURES, &registry, {}});
        loader.addText(w.yaml, "inline.yaml");
        SymbolLibrary library;
        EXPECT_FALSE(loader.finish(library));
        EXPECT_NE(loader.errorText().find("child"), std::string::npos) << loader.errorText();
    }
}

// In Arabic the rows of players run right to left: each player, centred on its origin, stands
// mirrored across the stage's middle when it joins the display, and only then.
TEST(ExclusivePlayer, InArabicThePlayersStandMirroredAcrossTheStage) {
    // The page on frame 1; frame 2 is another screen. Controls are centred on their players.
    const char* page = R"(
root: Page
symbols:
  - name: Page
    frames: 2
    layers:
      - {name: s1, symbol: Symbol23_241, x: 100, y: 100, frames: [1, 1]}
      - {name: reset, symbol: Symbol25_242, x: 750, y: 100, frames: [1, 1]}
      - {name: m1, symbol: Symbol38_2151, x: 170, y: 300, frames: [1, 1]}
      - {name: m2, symbol: Symbol43_2152, x: 400.5, y: 300, frames: [1, 1]}
  - name: Pad
    layers: [{shape: {rect: [-40, -40, 80, 80], fill: "#FF8800"}}]
  - name: Key
    kind: button
    up: [{shape: {rect: [-40, -40, 80, 80], fill: "#0088FF"}}]
  - {name: Symbol23_241, frames: 3, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol25_242, frames: 6, layers: [{name: a, symbol: Pad}]}
  - {name: Symbol38_2151, frames: 20, layers: [{name: a, symbol: Key}]}
  - {name: Symbol43_2152, frames: 30, layers: [{name: a, symbol: Key}]}
)";
    struct Case {
        int language;  // FrameLang
        double s1, reset, m1, m2;
    };
    const Case cases[] = {
        {1, 700, 50, 630, 399.5},   // Arabic: mirrored
        {2, 100, 750, 170, 400.5},  // English and French: where the page puts them
        {3, 100, 750, 170, 400.5},
        {0, 100, 750, 170, 400.5},  // no language chosen yet
    };
    BehaviourRegistry registry;
    registerExclusivePlayers(registry);
    for (const Case& c : cases) {
        auto h = test::StageHarness::fromText(page, registry);
        h->root().showFrame(2);
        h->root().fields().setInt("FrameLang", c.language);
        h->root().showFrame(1);  // the page again: its players made afresh
        const std::pair<const char*, double> want[] = {
            {"s1", c.s1}, {"reset", c.reset}, {"m1", c.m1}, {"m2", c.m2}};
        for (const auto& [name, x] : want) {
            EXPECT_DOUBLE_EQ(h->find(name)->x(), x) << name << ", language " << c.language;
            EXPECT_DOUBLE_EQ(h->find(name)->y(), std::string(name)[0] == 'm' ? 300 : 100) << name;
        }
        // Playing, being rewound by a rival and coming back to frame 1 leave the place alone.
        h->tap(c.m1, 300);
        h->tick(2);
        h->tap(c.m2, 300);
        h->tick(40);
        EXPECT_EQ(h->clip("m1")->frame(), 1);
        EXPECT_DOUBLE_EQ(h->find("m1")->x(), c.m1) << "language " << c.language;
        EXPECT_DOUBLE_EQ(h->find("m2")->x(), c.m2) << "language " << c.language;
    }
}

}  // namespace
}  // namespace tt

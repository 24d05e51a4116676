// Every navigation button: a click stops all sounds, sets the language, asks for the interstitial
// where its row says so, and brings the root to rest on the screen the button leads to.
#include <gtest/gtest.h>

#include <set>

#include "platform/display/clip.h"
#include "platform/display/content_loader.h"
#include "platform/display/root.h"
#include "shell/nav_button_row.h"
#include "shell/shell_behaviours.h"
#include "shell_app.h"
#include "support/fixtures.h"

namespace tt {
namespace {

// One click and its expected outcome. A button may have several cases, because where it leads can
// depend on the scene it is tapped in: Symbol12122_2158 goes from scene 3 frame 8 to scene 3 frame
// 2, but from scene 4 frame 7 to scene 4 frame 2.
struct NavCase {
    const char* button;
    test::SceneAt from;  // the frame the root is shown on first
    int language;        // FrameLang before the click
    test::SceneAt rest;  // the frame the root rests on afterwards
    int languageAfter;
    bool interstitial;
    // The value 0 skips the check altogether; it does not mean that the clip is absent.
    int variant;  // frame of the screen's variant clip afterwards (act on the menu, else sss); 0: none
};

// GoogleTest prints a failing parameter through this operator, so the report names the button and
// its starting frame instead of dumping the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const NavCase& c) {
    return os << c.button << " from " << test::nameOf(c.from);
}

// Reading a row: {"actios11_95", {2, 2}, 2, {3, 2}, 2, true, 2} starts on scene 2 frame 2 with
// FrameLang 2, rests on scene 3 frame 2 with the language unchanged, logs one interstitial
// request, and finds sss on frame 2. Rows that start and rest on the same frame check that a
// button leading to the current screen leaves the root there, at rest.
const NavCase cases[] = {
    {"Symbol99_19", {1, 3}, 0, {2, 2}, 1, false, 1},
    {"Symbol88_16", {1, 3}, 0, {2, 2}, 2, false, 2},
    {"Symbol11_22", {1, 3}, 0, {2, 2}, 3, false, 3},
    {"Symbol1212_2133", {3, 8}, 1, {2, 2}, 1, false, 1},
    {"Symbol12121_2135", {3, 8}, 2, {2, 2}, 2, false, 2},
    {"Symbol121211_2136", {3, 8}, 3, {2, 2}, 3, false, 3},
    {"Symbol121_107", {2, 2}, 2, {1, 3}, 0, false, 0},
    {"Symbol12122_2158", {3, 8}, 1, {3, 2}, 1, false, 1},
    {"Symbol12122_2158", {4, 7}, 1, {4, 2}, 1, false, 1},
    {"Symbol12122_2158", {5, 11}, 1, {5, 2}, 1, false, 1},
    {"Symbol12122_2158", {6, 8}, 1, {6, 5}, 1, false, 1},
    {"Symbol12122_2158", {7, 9}, 1, {7, 3}, 1, false, 1},
    {"Symbol12122_2158", {8, 11}, 1, {8, 2}, 1, false, 1},
    {"actios1_88", {2, 2}, 1, {3, 2}, 1, true, 1},
    {"actios11_95", {2, 2}, 2, {3, 2}, 2, true, 2},
    {"actios111_101", {2, 2}, 3, {3, 2}, 3, true, 3},
    {"actios2_90", {2, 2}, 1, {4, 2}, 1, true, 1},
    {"actios22_96", {2, 2}, 2, {4, 2}, 2, true, 2},
    {"actios222_102", {2, 2}, 3, {4, 2}, 3, true, 3},
    {"actios3_91", {2, 2}, 1, {5, 2}, 1, true, 1},
    {"actios33_97", {2, 2}, 2, {5, 2}, 2, true, 2},
    {"actios333_103", {2, 2}, 3, {5, 2}, 3, true, 3},
    {"actios4_92", {2, 2}, 1, {6, 5}, 1, true, 1},
    // Scene 6 has no switch frame on its entry road: its language clips take FrameLang as created.
    {"actios444_104", {2, 2}, 3, {6, 5}, 3, true, 3},
    {"actios444_104", {2, 2}, 2, {6, 5}, 2, true, 2},
    {"actios5_93", {2, 2}, 1, {7, 3}, 1, true, 1},
    {"actios55_99", {2, 2}, 2, {7, 3}, 2, true, 2},
    {"actios555_105", {2, 2}, 3, {7, 3}, 3, true, 3},
    {"actios6_94", {2, 2}, 1, {8, 2}, 1, true, 1},
    {"actios66_100", {2, 2}, 2, {8, 2}, 2, true, 2},
    {"actios666_106", {2, 2}, 3, {8, 2}, 3, true, 3},
    {"Symbol17copy48_2143", {3, 2}, 1, {3, 3}, 1, false, 0},
    {"Symbol17copy12_2149", {3, 2}, 1, {3, 4}, 1, false, 0},
    {"Symbol17copy13_2147", {3, 2}, 1, {3, 5}, 1, false, 0},
    {"Symbol17copy14_2141", {3, 2}, 1, {3, 6}, 1, false, 0},
    {"Symbol17copy15_263", {3, 2}, 1, {3, 7}, 1, false, 0},
    {"Symbol17copy16_2145", {3, 2}, 1, {3, 8}, 1, false, 0},
    {"Symbol17copy17_267", {3, 2}, 1, {3, 9}, 1, false, 0},
    {"Symbol17copy18_269", {3, 2}, 1, {3, 10}, 1, false, 0},
    {"Symbol17copy19_271", {3, 2}, 1, {3, 11}, 1, false, 0},
    {"Symbol17copy20_273", {3, 2}, 1, {3, 12}, 1, false, 0},
    {"Symbol17copy48_2143", {8, 2}, 1, {8, 3}, 1, false, 0},
    {"Symbol17copy20_273", {5, 2}, 1, {5, 12}, 1, false, 0},
    {"Symbol17copy48_2143", {3, 3}, 1, {3, 3}, 1, false, 0},
    {"Symbol12122__758", {4, 2}, 1, {4, 3}, 1, false, 0},
    {"go10_445", {4, 2}, 1, {4, 4}, 1, false, 0},
    {"go2_471", {4, 2}, 1, {4, 5}, 1, false, 0},
    {"go3_487", {4, 2}, 1, {4, 6}, 1, false, 0},
    {"go4__503", {4, 2}, 1, {4, 7}, 1, false, 0},
    {"go4_1_520", {4, 2}, 1, {4, 8}, 1, false, 0},
    {"go6_546", {4, 2}, 1, {4, 9}, 1, false, 0},
    {"go7_590", {4, 2}, 1, {4, 10}, 1, false, 0},
    {"go8_638", {4, 2}, 1, {4, 11}, 1, false, 0},
    {"go9_694", {4, 2}, 1, {4, 12}, 1, false, 0},
    {"go2_471", {6, 5}, 1, {6, 5}, 1, false, 0},
    {"go9_694", {6, 5}, 1, {6, 12}, 1, false, 0},
    {"Symbol51_2195", {8, 2}, 1, {8, 6}, 1, false, 0},
    {"Symbol50_2187", {8, 2}, 1, {8, 7}, 1, false, 0},
    {"Symbol54_2211", {8, 2}, 1, {8, 8}, 1, false, 0},
    {"Symbol52_2203", {8, 2}, 1, {8, 9}, 1, false, 0},
    {"Symbol53_2210", {8, 2}, 1, {8, 10}, 1, false, 0},
    {"Symbol53_2210", {3, 3}, 1, {8, 10}, 1, false, 0},
    {"spritea11copy_2104", {7, 9}, 1, {7, 3}, 1, false, 0},
    {"spritea11copy_2104", {7, 3}, 1, {7, 3}, 1, false, 0},
    {"spritea1_1964", {7, 3}, 1, {7, 4}, 1, false, 0},
    {"spritea2_1981", {7, 3}, 1, {7, 5}, 1, false, 0},
    {"spritea5_1990", {7, 3}, 1, {7, 6}, 1, false, 0},
    {"spritea88_2008", {7, 3}, 1, {7, 7}, 1, false, 0},
    {"spritea3_2018", {7, 3}, 1, {7, 8}, 1, false, 0},
    {"spritea9_2032", {7, 3}, 1, {7, 9}, 1, false, 0},
    {"spritea4_2054", {7, 3}, 1, {7, 10}, 1, false, 0},
    {"spritea6copy_2085", {7, 3}, 1, {7, 11}, 1, false, 0},
    {"spritea8copy_2096", {7, 3}, 1, {7, 12}, 1, false, 0},
};

class NavButtonClick : public ::testing::TestWithParam<NavCase> {};

// Each case gets its own ShellApp, so no language, sound or event carries over from one button to
// the next.
TEST_P(NavButtonClick, StopsSoundsAndLandsWhereItsRowLeads) {
    const NavCase& c = GetParam();
    ShellApp app;
    app.tick(2);
    app.root().fields().setInt("FrameLang", c.language);
    // FrameLang must be in place before the frame is shown, since clips created with that frame
    // may take their language from it.
    app.root().showFrame(app.at(c.from));
    ASSERT_EQ(app.where(), test::nameOf(c.from));
    app.services().sound->play("tune");
    // Empties the record of start-up, the jump and the played sound; without this, the first event
    // checked below might not come from the click.
    app.takeEvents();

    // The tap goes to the child named a, the button's hit target, and not to the button clip
    // itself. All buttons are reached through bench, whichever screen the case starts on.
    app.tap(std::string("bench/") + c.button + "/a");
    const std::vector<std::string> events = app.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "stopAll") << "the click stops all sounds before anything else";
    // Counts exact matches, so a button that asks twice fails just as one that never asks, and a
    // case marked false must show no request at all.
    EXPECT_EQ(std::count(events.begin(), events.end(), "log showInterstitial"), c.interstitial ? 1 : 0);
    // The events are taken before settling, so they belong to the tap itself, while the frame,
    // language and variant are read only once the root has come to rest.
    app.settle();
    EXPECT_EQ(app.where(), test::nameOf(c.rest));
    EXPECT_FALSE(app.root().isPlaying());
    EXPECT_EQ(app.field("FrameLang"), c.languageAfter);
    // The scene of the resting frame picks the clip: Symbol88_16 rests in scene 2, so act must be
    // on frame 2, while actios111_101 rests in scene 3, so sss must be on frame 3.
    if (c.variant != 0) {
        EXPECT_EQ(app.frameOf(c.rest.scene == 2 ? "act" : "sss"), c.variant);
    }
}

// Makes one test per table entry, so a failing button does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(Members, NavButtonClick, ::testing::ValuesIn(cases));

// Ties the hand-written table to the rows the shell really uses: a row added without a case fails
// here by name. The set folds repeated buttons into one, so the six cases of Symbol12122_2158
// count as a single member.
TEST(NavButtons, EveryMemberOfTheFamilyIsCovered) {
    std::set<std::string> covered;
    for (const NavCase& c : cases) covered.insert(c.button);
    for (const NavButtonRow& row : navButtonRows())
        EXPECT_TRUE(covered.count(row.className)) << row.className << " has no case";
    // Pins the number of rows, which the loop above cannot do: a row that disappears would leave
    // nothing to look up. Change the number together with the rows.
    EXPECT_EQ(navButtonRows().size(), 60u);
}

// Some members stop on their first frame and others keep playing, so their first frame comes round
// again and again; both kinds must answer one click once.
TEST(NavButtons, StoppingMembersRestAndPlayingMembersLoopWithOneHandler) {
    ShellApp app;
    app.tick(2);
    app.show(3, 2);
    app.tick(7);
    EXPECT_EQ(app.frameOf("bench/Symbol17copy48_2143"), 1);
    Clip* looping = app.clip("bench/go10_445");
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->isPlaying());
    // Drops earlier events so that the count below covers this single tap; a second handler would
    // make it 2.
    app.takeEvents();
    app.tap("bench/go10_445/a");
    EXPECT_EQ(app.count("stopAll"), 1) << "registering again on each loop adds no second handler";
}

// Loads a fixture in which a navigation button lacks its child a, the part a tap must hit. The
// mistake has to surface while loading, not later as a button that ignores clicks.
TEST(NavButtons, ContentWithoutTheHitTargetIsALoadError) {
    BehaviourRegistry registry;
    registerShellBehaviours(registry);
    ContentLoader loader({"", &registry, {}});
    loader.addFile(test::fixturePath("shell_missing_a.yaml"), "shell_missing_a.yaml");
    SymbolLibrary library;
    // The behaviours are registered before loading, because the loader is given the registry and
    // can hold each symbol against what its behaviour needs; finish() then reports the failure.
    EXPECT_FALSE(loader.finish(library));
    // Searches for a part of the text, so other wording around it may change, but the message must
    // name both the button and the missing child.
    EXPECT_NE(loader.errorText().find("'actios1_88' needs a child named 'a'"), std::string::npos)
        << loader.errorText();
}

}  // namespace
}  // namespace tt

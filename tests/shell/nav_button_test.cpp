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

struct NavCase {
    const char* button;
    int from;      // absolute frame the root is shown on first
    int language;  // FrameLang before the click
    int rest;      // absolute frame the root rests on afterwards
    int languageAfter;
    bool interstitial;
    int variant;  // frame of the screen's variant clip afterwards (act on the menu, else sss); 0: none
};

std::ostream& operator<<(std::ostream& os, const NavCase& c) { return os << c.button << " from " << c.from; }

const NavCase cases[] = {
    {"Symbol99_19", 3, 0, 10, 1, false, 1},
    {"Symbol88_16", 3, 0, 10, 2, false, 2},
    {"Symbol11_22", 3, 0, 10, 3, false, 3},
    {"Symbol1212_2133", 25, 1, 10, 1, false, 1},
    {"Symbol12121_2135", 25, 2, 10, 2, false, 2},
    {"Symbol121211_2136", 25, 3, 10, 3, false, 3},
    {"Symbol121_107", 10, 2, 3, 0, false, 0},
    {"Symbol12122_2158", 25, 1, 19, 1, false, 1},
    {"Symbol12122_2158", 130, 1, 125, 1, false, 1},
    {"Symbol12122_2158", 240, 1, 231, 1, false, 1},
    {"Symbol12122_2158", 343, 1, 340, 1, false, 1},
    {"Symbol12122_2158", 450, 1, 444, 1, false, 1},
    {"Symbol12122_2158", 558, 1, 549, 1, false, 1},
    {"actios1_88", 10, 1, 19, 1, true, 1},
    {"actios11_95", 10, 2, 19, 2, true, 2},
    {"actios111_101", 10, 3, 19, 3, true, 3},
    {"actios2_90", 10, 1, 125, 1, true, 1},
    {"actios22_96", 10, 2, 125, 2, true, 2},
    {"actios222_102", 10, 3, 125, 3, true, 3},
    {"actios3_91", 10, 1, 231, 1, true, 1},
    {"actios33_97", 10, 2, 231, 2, true, 2},
    {"actios333_103", 10, 3, 231, 3, true, 3},
    {"actios4_92", 10, 1, 340, 1, true, 1},
    // Scene 6 has no switch frame on its entry road: its language clips take FrameLang as created.
    {"actios444_104", 10, 3, 340, 3, true, 3},
    {"actios444_104", 10, 2, 340, 2, true, 2},
    {"actios5_93", 10, 1, 444, 1, true, 1},
    {"actios55_99", 10, 2, 444, 2, true, 2},
    {"actios555_105", 10, 3, 444, 3, true, 3},
    {"actios6_94", 10, 1, 549, 1, true, 1},
    {"actios66_100", 10, 2, 549, 2, true, 2},
    {"actios666_106", 10, 3, 549, 3, true, 3},
    {"Symbol17copy48_2143", 19, 1, 20, 1, false, 0},
    {"Symbol17copy12_2149", 19, 1, 21, 1, false, 0},
    {"Symbol17copy13_2147", 19, 1, 22, 1, false, 0},
    {"Symbol17copy14_2141", 19, 1, 23, 1, false, 0},
    {"Symbol17copy15_263", 19, 1, 24, 1, false, 0},
    {"Symbol17copy16_2145", 19, 1, 25, 1, false, 0},
    {"Symbol17copy17_267", 19, 1, 26, 1, false, 0},
    {"Symbol17copy18_269", 19, 1, 27, 1, false, 0},
    {"Symbol17copy19_271", 19, 1, 28, 1, false, 0},
    {"Symbol17copy20_273", 19, 1, 29, 1, false, 0},
    {"Symbol17copy48_2143", 549, 1, 550, 1, false, 0},
    {"Symbol17copy20_273", 231, 1, 241, 1, false, 0},
    {"Symbol17copy48_2143", 20, 1, 20, 1, false, 0},
    {"Symbol12122__758", 125, 1, 126, 1, false, 0},
    {"go10_445", 125, 1, 127, 1, false, 0},
    {"go2_471", 125, 1, 128, 1, false, 0},
    {"go3_487", 125, 1, 129, 1, false, 0},
    {"go4__503", 125, 1, 130, 1, false, 0},
    {"go4_1_520", 125, 1, 131, 1, false, 0},
    {"go6_546", 125, 1, 132, 1, false, 0},
    {"go7_590", 125, 1, 133, 1, false, 0},
    {"go8_638", 125, 1, 134, 1, false, 0},
    {"go9_694", 125, 1, 135, 1, false, 0},
    {"go2_471", 340, 1, 340, 1, false, 0},
    {"go9_694", 340, 1, 347, 1, false, 0},
    {"Symbol51_2195", 549, 1, 553, 1, false, 0},
    {"Symbol50_2187", 549, 1, 554, 1, false, 0},
    {"Symbol54_2211", 549, 1, 555, 1, false, 0},
    {"Symbol52_2203", 549, 1, 556, 1, false, 0},
    {"Symbol53_2210", 549, 1, 557, 1, false, 0},
    {"Symbol53_2210", 20, 1, 557, 1, false, 0},
    {"spritea11copy_2104", 450, 1, 444, 1, false, 0},
    {"spritea11copy_2104", 444, 1, 444, 1, false, 0},
    {"spritea1_1964", 444, 1, 445, 1, false, 0},
    {"spritea2_1981", 444, 1, 446, 1, false, 0},
    {"spritea5_1990", 444, 1, 447, 1, false, 0},
    {"spritea88_2008", 444, 1, 448, 1, false, 0},
    {"spritea3_2018", 444, 1, 449, 1, false, 0},
    {"spritea9_2032", 444, 1, 450, 1, false, 0},
    {"spritea4_2054", 444, 1, 451, 1, false, 0},
    {"spritea6copy_2085", 444, 1, 452, 1, false, 0},
    {"spritea8copy_2096", 444, 1, 453, 1, false, 0},
};

class NavButtonClick : public ::testing::TestWithParam<NavCase> {};

TEST_P(NavButtonClick, StopsSoundsAndLandsWhereItsRowLeads) {
    const NavCase& c = GetParam();
    ShellApp app;
    app.tick(2);
    app.root().fields().setInt("FrameLang", c.language);
    app.root().showFrame(c.from);
    ASSERT_EQ(app.frame(), c.from);
    app.services().sound->play("tune");
    app.takeEvents();

    app.tap(std::string("bench/") + c.button + "/a");
    const std::vector<std::string> events = app.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "stopAll") << "the click stops all sounds before anything else";
    EXPECT_EQ(std::count(events.begin(), events.end(), "log showInterstitial"), c.interstitial ? 1 : 0);
    app.settle();
    EXPECT_EQ(app.frame(), c.rest);
    EXPECT_FALSE(app.root().isPlaying());
    EXPECT_EQ(app.field("FrameLang"), c.languageAfter);
    if (c.variant != 0) {
        EXPECT_EQ(app.frameOf(c.rest == 10 ? "act" : "sss"), c.variant);
    }
}

INSTANTIATE_TEST_SUITE_P(Members, NavButtonClick, ::testing::ValuesIn(cases));

TEST(NavButtons, EveryMemberOfTheFamilyIsCovered) {
    std::set<std::string> covered;
    for (const NavCase& c : cases) covered.insert(c.button);
    for (const NavButtonRow& row : navButtonRows())
        EXPECT_TRUE(covered.count(row.className)) << row.className << " has no case";
    EXPECT_EQ(navButtonRows().size(), 60u);
}

TEST(NavButtons, StoppingMembersRestAndPlayingMembersLoopWithOneHandler) {
    ShellApp app;
    app.tick(2);
    app.root().showFrame(19);
    app.tick(7);
    EXPECT_EQ(app.frameOf("bench/Symbol17copy48_2143"), 1);
    Clip* looping = app.clip("bench/go10_445");
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->isPlaying());
    app.takeEvents();
    app.tap("bench/go10_445/a");
    EXPECT_EQ(app.count("stopAll"), 1) << "registering again on each loop adds no second handler";
}

TEST(NavButtons, ContentWithoutTheHitTargetIsALoadError) {
    BehaviourRegistry registry;
    registerShellBehaviours(registry);
    ContentLoader loader({"", &registry, {}});
    loader.addFile(test::fixturePath("shell_missing_a.yaml"), "shell_missing_a.yaml");
    SymbolLibrary library;
    EXPECT_FALSE(loader.finish(library));
    EXPECT_NE(loader.errorText().find("'actios1_88' needs a child named 'a'"), std::string::npos)
        << loader.errorText();
}

}  // namespace
}  // namespace tt

// The Back and Menu keys: from any screen back to the main menu in the current language, on the
// main menu the exit panel, on the start screen nothing; unhandled before the first main menu.
#include <gtest/gtest.h>

#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "shell_app.h"

namespace tt {
namespace {

const char* languageButton(int language) {
    return language == 1   ? "bench/Symbol99_19/a"
           : language == 2 ? "bench/Symbol88_16/a"
                           : "bench/Symbol11_22/a";
}

// Chooses the language on the start screen and rests on the main menu.
void toMainMenu(ShellApp& app, int language) {
    app.tick(2);
    app.tap(languageButton(language));
    app.settle();
    ASSERT_EQ(app.where(), "Scene 2 frame 2");
}

struct PageCase {
    int language;
    test::SceneAt page;
    Key key;
};

class BackFromAPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(BackFromAPage, ReturnsToTheMainMenuInTheLanguageAndShowsTheBanner) {
    const PageCase& c = GetParam();
    ShellApp app;
    toMainMenu(app, c.language);
    app.root().showFrame(app.at(c.page));
    ASSERT_FALSE(app.ads().bannerStatus().visible);
    app.takeEvents();
    EXPECT_TRUE(app.key(c.key));
    EXPECT_EQ(app.count("stopAll"), 1);
    app.settle();
    EXPECT_EQ(app.where(), "Scene 2 frame 2");
    EXPECT_EQ(app.frameOf("act"), c.language);
    EXPECT_EQ(app.frameOf("nott"), c.language);
    EXPECT_TRUE(app.ads().bannerStatus().visible);
    EXPECT_FALSE(app.find("ExitClipe")->visible());
}

INSTANTIATE_TEST_SUITE_P(Pages, BackFromAPage,
                         ::testing::Values(PageCase{2, {3, 8}, Key::Back}, PageCase{2, {3, 8}, Key::Menu},
                                           PageCase{1, {4, 7}, Key::Back}, PageCase{3, {5, 11}, Key::Back},
                                           PageCase{1, {6, 8}, Key::Menu}, PageCase{3, {7, 9}, Key::Back},
                                           PageCase{2, {8, 11}, Key::Back}, PageCase{1, {8, 8}, Key::Back}));

TEST(BackKey, OnTheMainMenuShowsTheExitPanelOnceAndHidesTheBanner) {
    for (Key key : {Key::Back, Key::Menu}) {
        ShellApp app;
        toMainMenu(app, 2);
        app.takeEvents();
        EXPECT_TRUE(app.key(key));
        EXPECT_TRUE(app.find("ExitClipe")->visible());
        EXPECT_FALSE(app.ads().bannerStatus().visible);
        EXPECT_EQ(app.count("stopAll"), 1);
        app.takeEvents();
        EXPECT_TRUE(app.key(key)) << "the key is still taken";
        EXPECT_TRUE(app.takeEvents().empty()) << "a second Back changes nothing";
        EXPECT_EQ(app.where(), "Scene 2 frame 2");
        EXPECT_TRUE(app.find("ExitClipe")->visible());
    }
}

TEST(BackKey, BeforeTheFirstMainMenuIsLeftToThePlatform) {
    ShellApp app;
    app.tick(2);
    EXPECT_FALSE(app.key(Key::Back));
    EXPECT_FALSE(app.key(Key::Menu));
    EXPECT_EQ(app.where(), "Scene 1 frame 3");
}

TEST(BackKey, OnTheStartScreenAfterTheMainMenuIsTakenAndDoesNothing) {
    ShellApp app;
    toMainMenu(app, 3);
    app.tap("bench/Symbol121_107/a");
    app.settle();
    ASSERT_EQ(app.where(), "Scene 1 frame 3");
    app.takeEvents();
    EXPECT_TRUE(app.key(Key::Back));
    EXPECT_TRUE(app.key(Key::Menu));
    EXPECT_TRUE(app.takeEvents().empty());
    EXPECT_EQ(app.where(), "Scene 1 frame 3");
}

TEST(BackKey, OtherKeysAreNotTaken) {
    ShellApp app;
    toMainMenu(app, 1);
    app.show(3, 8);
    app.takeEvents();
    EXPECT_FALSE(app.key(Key::Other));
    EXPECT_EQ(app.where(), "Scene 3 frame 8");
    EXPECT_TRUE(app.takeEvents().empty());
}

TEST(BackKey, StopsOtherListenersOfTheKey) {
    ShellApp app;
    toMainMenu(app, 1);
    int others = 0;
    app.stage().onKey("zzOther", [&](KeyEvent&) { ++others; });
    app.key(Key::Back);
    app.key(Key::Other);
    EXPECT_EQ(others, 1) << "only the ordinary key reaches the later listener";
}

}  // namespace
}  // namespace tt

// Start-up: the root's shared fields, the perspective, the advert set-up with the banner hidden,
// the start screen's buttons, and the language choice that brings the main menu in each language.
#include <gtest/gtest.h>

#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "shell_app.h"

namespace tt {
namespace {

// The first checks run before any tick, so they cover what starting the stage does by itself on
// frame 1. `outPro` is still 0 there and becomes 1 on the way to frame 3.
TEST(StartUp, SetsUpAdvertsHidesTheBannerAndRestsOnTheStartScreen) {
    ShellApp app;
    EXPECT_EQ(app.where(), "Scene 1 frame 1");
    EXPECT_EQ(app.field("FrameLang"), 0);
    EXPECT_EQ(app.field("outPro"), 0);
    EXPECT_EQ(app.field("waitPanelSFast"), 0);
    EXPECT_DOUBLE_EQ(app.root().perspective().fieldOfView, 55);
    EXPECT_DOUBLE_EQ(app.root().perspective().centre.x, 400);
    EXPECT_DOUBLE_EQ(app.root().perspective().centre.y, 240);
    EXPECT_TRUE(app.ads().childDirected());
    // The banner is shown and then hidden, which is why it exists afterwards without being
    // visible.
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"ad setup", "ad bannerShow", "ad bannerHide"}));
    EXPECT_TRUE(app.ads().bannerStatus().exists);
    EXPECT_FALSE(app.ads().bannerStatus().visible);

    app.tick(2);
    EXPECT_EQ(app.where(), "Scene 1 frame 3");
    EXPECT_FALSE(app.root().isPlaying());
    EXPECT_EQ(app.field("FrameLang"), 0);
    EXPECT_EQ(app.field("outPro"), 1);
    app.tick(5);
    EXPECT_EQ(app.where(), "Scene 1 frame 3") << "the start screen waits";
    EXPECT_FALSE(app.stage().hasKeyListener("onKeyDown1"));
}

// The two buttons differ: more apps only stops the sounds until the gate is passed, whereas exit
// logs `quit` straight away with no gate between. Each `takeEvents` starts a new list, so every
// comparison covers one step.
TEST(StartUp, ExitButtonQuitsAtOnceAndMoreAppsOpensTheEncodedDeveloperPageBehindTheGate) {
    ShellApp app;
    app.tick(2);
    app.takeEvents();
    app.tap("p1_Button");
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll"})) << "the grown-up's gate shows";
    app.passGate();
    EXPECT_EQ(app.takeEvents(),
              (std::vector<std::string>{
                  "openUrl https://play.google.com/store/apps/dev?id=Tunetoy%20Studio%26x%3D1"}));
    app.tap("exit_btns2");
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"quit"}));
}

// In the three rows the language number equals the frame that `act` and `nott` show.
struct LanguageCase {
    const char* button;
    int language;
    int variantFrame;  // of act and nott
};

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, ReachesTheMainMenuInThatLanguageThroughItsOwnRoad) {
    const LanguageCase& c = GetParam();
    ShellApp app;
    app.tick(2);
    // This only adds a marker line; the log is not emptied. The counts below therefore include
    // start-up, so an interstitial loaded or a stopAll sent before the tap would also fail them.
    app.record("-- tap");
    app.tap(std::string("bench/") + c.button + "/a");
    // English and French pass their switch frame within the jump: the root is back on Scene 2
    // frame 1 before anything is drawn.
    EXPECT_EQ(app.where(), "Scene 2 frame 1");
    EXPECT_TRUE(app.root().isPlaying());
    app.settle();
    EXPECT_EQ(app.where(), "Scene 2 frame 2");
    // The main menu frame carries this label, and by now it has reset `outPro` to 0 and armed the
    // wait panel marker with 55.
    EXPECT_EQ(app.root().currentLabel(), std::optional<std::string>("EXitPanel"));
    EXPECT_EQ(app.field("FrameLang"), c.language);
    EXPECT_EQ(app.field("outPro"), 0);
    EXPECT_EQ(app.field("waitPanelSFast"), 55);
    EXPECT_EQ(app.frameOf("act"), c.variantFrame);
    EXPECT_EQ(app.frameOf("nott"), c.variantFrame);
    EXPECT_EQ(app.count("ad interstitialLoad"), 1) << "prepared once, by the main menu frame";
    EXPECT_EQ(app.count("stopAll"), 1);
    EXPECT_TRUE(app.ads().bannerStatus().visible);
    // The key listener belongs to the main menu; on the start screen it is absent.
    EXPECT_TRUE(app.stage().hasKeyListener("onKeyDown1"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageChoice,
                         ::testing::Values(LanguageCase{"Symbol99_19", 1, 1},
                                           LanguageCase{"Symbol88_16", 2, 2},
                                           LanguageCase{"Symbol11_22", 3, 3}),
                         [](const auto& info) { return std::string(info.param.button); });

// Coming back to Scene 1 runs the advert set-up a second time, so a banner left over from the
// first run would make the count 2. Choosing language 2 first gives the reset to 0 something to
// undo.
TEST(StartUp, ReturningToTheStartReplaysTheSetUpWithOneBannerAndResetsTheLanguage) {
    ShellApp app;
    app.tick(2);
    app.tap("bench/Symbol88_16/a");
    app.settle();
    ASSERT_EQ(app.field("FrameLang"), 2);
    // This button on the main menu leads back to the start screen.
    app.tap("bench/Symbol121_107/a");
    app.settle();
    EXPECT_EQ(app.where(), "Scene 1 frame 3");
    EXPECT_EQ(app.field("FrameLang"), 0);
    EXPECT_EQ(app.field("outPro"), 1);
    EXPECT_EQ(app.ads().bannerCount(), 1) << "the earlier banner is released";
    EXPECT_FALSE(app.ads().bannerStatus().visible);
}

}  // namespace
}  // namespace tt

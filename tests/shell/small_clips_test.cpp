// The wait panel's 55 / 11 marker and the looping more-apps button.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "shell_app.h"

namespace tt {
namespace {

// Follows the marker through its values. At 0 a panel goes straight to frame 22; the main menu
// sets 55, which lets the next panel play from frame 1 and turns the marker to 11; at 11 the
// following panel skips to frame 22 again.
TEST(WaitPanel, FirstPanelAfterTheMainMenuPlaysThroughLaterOnesSkipToTheirLabel) {
    ShellApp app;
    app.tick(2);
    app.show(4, 3);  // Scene 4 page 1 holds a wait panel
    ASSERT_NE(app.clip("waitPanelS"), nullptr);
    EXPECT_EQ(app.frameOf("waitPanelS"), 22) << "no main menu yet: nothing armed it";
    EXPECT_EQ(app.field("waitPanelSFast"), 0);

    app.show(2, 2);
    ASSERT_EQ(app.field("waitPanelSFast"), 55);

    app.show(4, 3);
    Clip* panel = app.clip("waitPanelS");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(app.field("waitPanelSFast"), 11);
    EXPECT_EQ(panel->frame(), 1);
    EXPECT_TRUE(panel->isPlaying());
    // From frame 1, eighteen ticks reach frame 19, where the panel stops; the five further ticks
    // show that it stays there.
    app.tick(18);
    EXPECT_EQ(panel->frame(), 19);
    EXPECT_FALSE(panel->isPlaying());
    app.tick(5);
    EXPECT_EQ(panel->frame(), 19);

    app.show(5, 3);  // Scene 5 page 1: a second panel, the marker is used
    panel = app.clip("waitPanelS");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frame(), 22);
    EXPECT_EQ(panel->currentLabel(), std::optional<std::string>("EXitPanelWait"));
    EXPECT_FALSE(panel->isPlaying());

    app.show(2, 2);
    EXPECT_EQ(app.field("waitPanelSFast"), 55) << "each main menu visit arms it again";
}

// The link may appear only after the gate is passed. It must then be the last event and occur once
// in the log, so a second opening from the same press would fail.
TEST(MoreAppsButton, LoopsAndOpensTheDeveloperPageOncePerPress) {
    ShellApp app;
    app.tick(2);
    app.show(2, 2);
    Clip* button = app.clip("moreApps");
    ASSERT_NE(button, nullptr);
    app.tick(9);
    EXPECT_TRUE(button->isPlaying()) << "the clip is not stopped";
    // Clears the menu's events, so that what is counted comes from the press and the gate.
    app.takeEvents();
    app.tap("moreApps/p1_Button");
    EXPECT_EQ(app.count("openUrl https://play.google.com/store/apps/dev?id=Tunetoy%20Studio%26x%3D1"), 0)
        << "the grown-up's gate comes first";
    app.passGate();
    const std::vector<std::string> events = app.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "openUrl https://play.google.com/store/apps/dev?id=Tunetoy%20Studio%26x%3D1");
    EXPECT_EQ(std::count(events.begin(), events.end(), events.back()), 1);
}

}  // namespace
}  // namespace tt

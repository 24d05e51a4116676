// Adverts as the screens use them: the interstitial on a section entry, loaded or not; a fresh
// load on every main menu visit; and a device without advert support.
#include <gtest/gtest.h>

#include "platform/display/root.h"
#include "shell_app.h"

namespace tt {
namespace {

void toMainMenu(ShellApp& app) {
    app.tick(2);
    app.tap("bench/Symbol88_16/a");
    app.settle();
    ASSERT_EQ(app.where(), "Scene 2 frame 2");
}

TEST(AdvertsInApp, SectionEntryWithoutALoadedInterstitialJumpsAtOnce) {
    ShellApp app;
    toMainMenu(app);
    app.takeEvents();
    app.tap("bench/actios22_96/a");
    EXPECT_EQ(app.count("ad interstitialShow"), 0);
    EXPECT_FALSE(app.ads().coversStage());
    app.settle();
    EXPECT_EQ(app.where(), "Scene 4 frame 2");
}

TEST(AdvertsInApp, LoadedInterstitialShowsOverTheSectionAlreadyBehindIt) {
    ShellApp app;
    toMainMenu(app);
    app.ads().deliverLoads();
    app.services().sound->play("tune");
    app.takeEvents();
    app.tap("bench/actios22_96/a");
    const auto events = app.takeEvents();
    const auto stop = std::find(events.begin(), events.end(), "stopAll");
    const auto show = std::find(events.begin(), events.end(), "ad interstitialShow");
    ASSERT_NE(show, events.end());
    EXPECT_LT(stop, show);
    EXPECT_TRUE(app.ads().coversStage());
    EXPECT_EQ(app.root().currentScene()->name, "Scene 4") << "the root moved in the same click";
    app.settle();
    EXPECT_EQ(app.where(), "Scene 4 frame 2");
    EXPECT_TRUE(app.ads().closeInterstitial());
    EXPECT_EQ(app.where(), "Scene 4 frame 2");
}

TEST(AdvertsInApp, EveryMainMenuVisitLoadsTheInterstitialAgain) {
    ShellApp app;
    toMainMenu(app);
    EXPECT_EQ(app.count("ad interstitialLoad"), 1);
    app.tap("bench/actios11_95/a");
    app.settle();
    app.tap("bench/Symbol12121_2135/a");
    app.settle();
    ASSERT_EQ(app.where(), "Scene 2 frame 2");
    EXPECT_EQ(app.count("ad interstitialLoad"), 2) << "also when the earlier one was never shown";
    EXPECT_TRUE(app.ads().interstitialStatus().exists);
}

TEST(AdvertsInApp, WithoutAdvertSupportOnlyTheDebugLinesRemain) {
    ShellApp app(false);
    const std::string noAd = "log  no ad present to change visibility of!";
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{noAd}));
    app.tick(2);
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{noAd}));
    app.tap("bench/Symbol99_19/a");
    app.settle();
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll", "log loadInterstitial", noAd}));
    app.tap("bench/actios1_88/a");
    app.settle();
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll", "log showInterstitial", noAd, noAd}));
    EXPECT_EQ(app.where(), "Scene 3 frame 2");
    EXPECT_FALSE(app.ads().bannerStatus().exists);
}

}  // namespace
}  // namespace tt

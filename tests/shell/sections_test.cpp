// The sections' frame actions: the banner on every resting frame, the text pages' language, the
// song pages' first player, and the two 3D poses of Scene 3.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "platform/display/behaviour.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "shell_app.h"

namespace tt {
namespace {

// Sixty-four resting frames are visited: two single frames, eleven in each of four scenes, eight
// in Scene 6 and ten in Scene 7. Only the five in `shown` expect a visible banner; the other
// frames must have it hidden.
TEST(Sections, BannerShowsOnlyOnTheMenusOfEveryRestingFrame) {
    ShellApp app;
    const std::set<int> shown = {app.at(2, 2), app.at(3, 2), app.at(4, 2), app.at(5, 2), app.at(8, 2)};
    std::vector<int> resting = {app.at(1, 3), app.at(2, 2)};
    for (int scene : {3, 4, 5, 8})
        for (int local = 2; local <= 12; ++local) resting.push_back(app.at(scene, local));
    // Scene 6 comes to rest first on frame 5 and Scene 7 on frame 3, so their earlier frames are
    // left out of the list.
    for (int local = 5; local <= 12; ++local) resting.push_back(app.at(6, local));
    for (int local = 3; local <= 12; ++local) resting.push_back(app.at(7, local));

    // Two ticks bring the root from Scene 1 frame 1 to frame 3, where it rests, so start-up is
    // over before any frame is shown.
    app.tick(2);
    for (int frame : resting) {
        // From the start screen, so that every frame is entered from another scene or frame.
        app.show(1, 3);
        app.root().showFrame(frame);
        EXPECT_EQ(app.frame(), frame);
        EXPECT_FALSE(app.root().isPlaying()) << app.where() << " rests";
        EXPECT_EQ(app.ads().bannerStatus().visible, shown.count(frame) == 1) << app.where();
    }
}

TEST(Sections, SwitchFramesAreNeverRestedOnAndHideTheBannerOnTheWay) {
    ShellApp app;
    app.tick(2);
    app.show(2, 2);
    // Empties the log, since the comparison below is on the whole list and events from start-up or
    // the menu would break it.
    app.takeEvents();
    app.show(3, 14);  // Scene 3 in French
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"ad bannerHide", "ad bannerShow"}))
        << "frame 14 hides the banner, frame 1 shows it again";
    // The switch has sent the root back to frame 1 of the scene, still playing; settling carries
    // it on to the menu on frame 2.
    app.settle();
    EXPECT_EQ(app.where(), "Scene 3 frame 2");
    for (const char* variant : {"sss", "xxx", "nott"}) EXPECT_EQ(app.frameOf(variant), 3) << variant;
}

// One row per language: the button under `bench` that enters the text pages, the text clip that
// must stay visible, and the frame that `sss` must show.
struct TextCase {
    const char* entry;
    const char* shown;
    int variant;
};

class TextPages : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPages, ShowOnlyTheChosenLanguageOnEveryPage) {
    const TextCase& c = GetParam();
    ShellApp app;
    app.tick(2);
    app.show(2, 2);
    app.services().sound->play("tune");
    // Drops the tune's own event and all earlier ones, so that the stopAll count below covers just
    // the tap and the frames played after it.
    app.takeEvents();
    app.tap(std::string("bench/") + c.entry + "/a");
    app.settle();
    EXPECT_EQ(app.where(), "Scene 7 frame 3");
    EXPECT_GE(app.count("stopAll"), 2) << "the entry button and Scene 7 frame 1 stop all sounds";
    EXPECT_EQ(app.frameOf("sss"), c.variant);
    // The entry tap has already led to page 3, so only pages 6 and 12 need a tap on their page
    // buttons.
    for (int page : {3, 6, 12}) {
        if (page != 3)
            app.tap(std::string("bench/") + (page == 6 ? "spritea5_1990" : "spritea8copy_2096") + "/a");
        app.settle();
        // An assertion, because the checks on the texts would mean nothing on a wrong page.
        ASSERT_EQ(app.frame(), app.at(7, page));
        for (const char* text : {"en", "fr", "ar"}) {
            // The hidden texts must follow the page as well: on page 6 all three clips stand on
            // frame 6, and only their visibility differs.
            EXPECT_EQ(app.frameOf(text), page) << text;
            EXPECT_EQ(app.find(text)->visible(), std::string(text) == c.shown) << text << " on page " << page;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextPages,
                         ::testing::Values(TextCase{"actios5_93", "ar", 1}, TextCase{"actios55_99", "en", 2},
                                           TextCase{"actios555_105", "fr", 3}),
                         [](const auto& info) { return std::string(info.param.shown); });

// Hiding a text must not outlast the visit that hid it. The first visit goes through switch frame
// 15, and the assertion confirms that it really hid `en`; without that the later checks would
// prove nothing.
TEST(Sections, TextsShowAgainOnAFreshVisit) {
    ShellApp app;
    app.tick(2);
    app.show(7, 15);
    app.settle();
    ASSERT_FALSE(app.find("en")->visible());
    app.show(2, 2);
    app.show(7, 3);  // entered without a switch frame: nothing hidden
    for (const char* text : {"en", "fr", "ar"}) EXPECT_TRUE(app.find(text)->visible()) << text;
}

// Pages 3 to 10 must put `m1` on frame 2, while on pages 11 and 12 it stays on frame 1. Each page
// is entered afresh from the section's menu, and the log is emptied after the menu so that only
// the page's own events count.
TEST(Sections, SongPagesStartTheirFirstPlayerWithoutStoppingSounds) {
    ShellApp app;
    app.tick(2);
    for (int local = 3; local <= 12; ++local) {
        app.show(8, 2);
        app.takeEvents();
        app.show(8, local);
        const bool starts = local <= 10;
        Clip* m1 = app.clip("m1");
        ASSERT_NE(m1, nullptr);
        EXPECT_EQ(m1->frame(), starts ? 2 : 1) << "page " << local;
        EXPECT_EQ(app.count("stopAll"), 0) << "page " << local;
    }
}

// Elements 5, 6, 9 and 10 are the y and z part of each matrix. The ratio of element 6 to element 5
// is about -0.714 in both, so both children tilt by the same angle, roughly 35.5 degrees, at
// different scales.
TEST(Sections, Scene3PosesHoldTheTabledMatricesAndFilters) {
    ShellApp app;
    app.tick(2);
    // `playFrom` leaves the root playing, which the settle at the end needs: on a stopped root it
    // would return without a tick and no later frame would be tried.
    app.root().playFrom("Scene 3", 1);
    DisplayObject* id0 = app.find("__id0_");
    DisplayObject* id1 = app.find("__id1_");
    ASSERT_TRUE(id0 && id1);
    ASSERT_TRUE(id0->pose() && id1->pose());
    const auto& m0 = id0->pose()->m;
    const auto& m1 = id1->pose()->m;
    EXPECT_DOUBLE_EQ(m0[0], 0.87973);
    EXPECT_DOUBLE_EQ(m0[5], 0.859042);
    EXPECT_DOUBLE_EQ(m0[6], -0.613574);
    EXPECT_DOUBLE_EQ(m0[9], 0.581221);
    EXPECT_DOUBLE_EQ(m0[10], 0.813746);
    EXPECT_DOUBLE_EQ(m0[12], 402.950012);
    EXPECT_DOUBLE_EQ(m0[13], 220.362213);
    EXPECT_DOUBLE_EQ(m0[14], 1.598352);
    EXPECT_DOUBLE_EQ(m1[0], 0.926041);
    EXPECT_DOUBLE_EQ(m1[5], 0.723625);
    EXPECT_DOUBLE_EQ(m1[6], -0.516852);
    EXPECT_DOUBLE_EQ(m1[12], 398.850006);
    EXPECT_DOUBLE_EQ(m1[13], 216.822418);
    EXPECT_DOUBLE_EQ(m1[14], 4.126672);

    // The sizes are asserted before indexing, and the order matters: `get_if` gives null when the
    // filter at that place is of another kind.
    ASSERT_EQ(id0->filters().size(), 2u);
    const auto* bevel = std::get_if<BevelFilter>(&id0->filters()[0]);
    const auto* shadow0 = std::get_if<DropShadowFilter>(&id0->filters()[1]);
    ASSERT_TRUE(bevel && shadow0);
    EXPECT_TRUE(bevel->inner);
    EXPECT_DOUBLE_EQ(bevel->blurX, 25);
    EXPECT_DOUBLE_EQ(bevel->strength, 1.5);
    EXPECT_EQ(bevel->quality, 3);
    EXPECT_DOUBLE_EQ(shadow0->blurX, 10);
    EXPECT_DOUBLE_EQ(shadow0->strength, 0.25);
    EXPECT_FALSE(shadow0->inner);
    ASSERT_EQ(id1->filters().size(), 1u);
    const auto* shadow1 = std::get_if<DropShadowFilter>(&id1->filters()[0]);
    ASSERT_TRUE(shadow1);
    EXPECT_DOUBLE_EQ(shadow1->blurY, 5);
    EXPECT_DOUBLE_EQ(shadow1->strength, 0.5);
    EXPECT_FALSE(id0->cached());
    EXPECT_TRUE(id0->visible());

    // The pose holds across the scene's frames and is set once per instance.
    id0->setVisible(false);
    app.settle();
    EXPECT_FALSE(id0->visible()) << "later frames of the scene do not pose the same child again";
}

// An activity attached to the root that notes the pages it is handed.
class PageLog : public RootActivity {
public:
    // Keeps a reference to the caller's list, which must therefore outlive the activity.
    PageLog(Clip& root, std::vector<int>& pages) : RootActivity(root), m_pages(pages) {}
    void setUpPage(int page) override { m_pages.push_back(page); }

private:
    std::vector<int>& m_pages;
};

// The page number is the frame within Scene 6 less 4: resting on frame 5 gives page 1 and frame 12
// gives page 8. Comparing the whole list also shows that each page is handed over once, in order.
TEST(Sections, ScratchPagesReachTheAttachedActivityWithTheirPageNumber) {
    // Declared before the app so that it is destroyed after it, as the activity writes to this
    // list.
    std::vector<int> pages;
    ShellApp app(true, "shell_root.yaml", [&](BehaviourRegistry& registry) {
        registry.attachToRoot({.scene = "Scene 6", .make = [&](Clip& root) -> std::unique_ptr<RootActivity> {
                                   return std::make_unique<PageLog>(root, pages);
                               }});
    });
    app.tick(2);
    ASSERT_NE(app.root().activity("Scene 6"), nullptr);
    app.root().playFrom("Scene 6", 1);
    app.settle();
    EXPECT_EQ(app.where(), "Scene 6 frame 5");
    app.show(6, 12);
    EXPECT_EQ(pages, (std::vector<int>{1, 8}));
}

}  // namespace
}  // namespace tt

// The content clips on the real content, through `tunetoy --drive`: instruments, pads, the
// latched picture of the tambourine page and the stories that start by themselves.
#include <gtest/gtest.h>

#include "clip_driver.h"

namespace tt::e2e {
namespace {

using Sounds = std::vector<std::string>;

TEST(ClipScenario, PianoTappedTwiceSilencesAndStartsAgainFromFrameTwo) {
    ClipDriver d(2);
    ASSERT_TRUE(d.openPage(3, 3));
    // sounds() hands over the events since the last call, so this one throws away what opening the
    // page made and the next list holds the tap's events alone.
    d.sounds();
    ASSERT_TRUE(d.ok("tap play_piano/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "demo_piano"}));
    EXPECT_EQ(d.frameOf("mpiano"), 2);
    d.driver().send("tick 40");
    // The tap puts the clip on frame 2 and each tick moves it one frame, so 40 ticks lead to 42;
    // the second tap must bring it back to 2 instead of letting it run on.
    EXPECT_EQ(d.frameOf("mpiano"), 42);
    ASSERT_TRUE(d.ok("tap play_piano/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "demo_piano"}));
    EXPECT_EQ(d.frameOf("mpiano"), 2);
    EXPECT_EQ(d.frameOf("play_piano"), 1);
    d.driver().send("tick 400");  // the tune ends and the piano rests
    EXPECT_EQ(d.frameOf("mpiano"), 1);
    EXPECT_FALSE(d.playing("mpiano"));
}

TEST(ClipScenario, PianoWhileTheGuitarPlaysCutsTheGuitarsSoundButLeavesItsPicture) {
    ClipDriver d(1);
    ASSERT_TRUE(d.openPage(3, 12));
    ASSERT_TRUE(d.ok("tap play_guitar/a"));
    d.driver().send("tick 20");
    d.sounds();
    ASSERT_TRUE(d.ok("tap play_piano/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "demo_piano"}));
    // Frame 2 from its own tap plus 20 ticks is 22: stopAll cut the sound, but the guitar's clip
    // kept its frame and goes on playing.
    EXPECT_EQ(d.frameOf("mguitar"), 22);
    EXPECT_TRUE(d.playing("mguitar"));
    EXPECT_EQ(d.frameOf("mpiano"), 2);
}

TEST(ClipScenario, TambourinePadPlaysOverTheSingersWithoutSilencingThem) {
    ClipDriver d(3);
    ASSERT_TRUE(d.openPage(4, 10));
    d.sounds();
    ASSERT_TRUE(d.ok("tap mic/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stara2", "sing_girl", "sing_boy"}));
    EXPECT_EQ(d.frameOf("speek1"), 2);
    EXPECT_EQ(d.frameOf("speek2"), 2);
    EXPECT_EQ(d.frameOf("n"), 2);
    d.driver().send("tick 10");
    ASSERT_TRUE(d.ok("tap tambourine/a"));
    // The lists are compared whole, so a stopAll from the pad would fail here; its absence is what
    // leaves the singers heard.
    EXPECT_EQ(d.sounds(), (Sounds{"tambourine_shake"}));
    EXPECT_EQ(d.frameOf("tambourine"), 2);
    EXPECT_EQ(d.frameOf("tam"), 2);
    EXPECT_EQ(d.frameOf("n"), 2);
    EXPECT_EQ(d.frameOf("speek1"), 12);
    EXPECT_TRUE(d.playing("speek1"));
}

TEST(ClipScenario, DrumKitPadsEachSoundAndPlayTheDrummerAndTheNotes) {
    // The kit in the middle, the biggest thing on the page, is a pad too: a tap on its bass drum or
    // on the drummer behind it plays its own roll and hit and the drummer with it.
    struct Case {
        const char* tap;
        const char* pad;
        const char* sound;
    };
    const Case cases[] = {{"snare/a", "snare", "drum_snare"},
                          {"cymbal/a", "cymbal", "drum_cymbal"},
                          {"400 320", "kit", "drum_kit_roll"},
                          {"400 190", "kit", "drum_kit_roll"}};
    ClipDriver d(2);
    ASSERT_TRUE(d.openPage(4, 11));
    for (const Case& c : cases) {
        d.sounds();
        // Forty ticks let the pad tapped before come to rest. The last row needs it, as it taps
        // the kit again and must first find it on frame 1. The sounds are emptied before the
        // ticks, so anything heard during the wait also lands in this row's list.
        d.driver().send("tick 40");
        ASSERT_EQ(d.frameOf(c.pad), 1) << c.tap;
        EXPECT_EQ(d.value(std::string("tap ") + c.tap, "target"), std::string(c.pad) + "/a") << c.tap;
        EXPECT_EQ(d.sounds(), (Sounds{c.sound})) << c.tap;
        EXPECT_EQ(d.frameOf(c.pad), 2) << c.tap;
        EXPECT_EQ(d.frameOf("dr"), 2) << c.tap;
        EXPECT_EQ(d.frameOf("n"), 2) << c.tap;
    }
    // The kit's hit plays through and comes to rest.
    d.driver().send("tick 12");
    EXPECT_TRUE(d.playing("kit"));
    d.driver().send("tick 40");
    EXPECT_EQ(d.frameOf("kit"), 1);
    EXPECT_FALSE(d.playing("kit"));
}

TEST(ClipScenario, TambourinePictureStartsItsDanceOncePerVisit) {
    ClipDriver d(2);
    ASSERT_TRUE(d.openPage(7, 10));
    d.sounds();
    ASSERT_TRUE(d.ok("tap latch/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "story_tambourine"}));
    EXPECT_EQ(d.frameOf("latch"), 2);
    d.driver().send("tick 10");
    ASSERT_TRUE(d.ok("tap latch/a"));
    // Once latched, a tap still silences the sound but starts nothing: ab runs on to 2 + 10 = 12.
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll"}));
    EXPECT_EQ(d.frameOf("ab"), 12);
    EXPECT_TRUE(d.playing("ab"));

    ASSERT_TRUE(d.turnTo(11));
    ASSERT_TRUE(d.turnTo(10));
    EXPECT_EQ(d.frameOf("latch"), 1);
    EXPECT_EQ(d.frameOf("ab"), 1);
    d.sounds();
    ASSERT_TRUE(d.ok("tap latch/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "story_tambourine"}));
    EXPECT_EQ(d.frameOf("ab"), 2);
}

TEST(ClipScenario, StoriesStartByThemselvesPlayTheirTuneAtTheirFrameAndStop) {
    struct Case {
        int page;
        const char* tune;
        // start is the frame of the story on which sa starts and the tune is due, stop the frame
        // on which the story comes to rest.
        int start, stop;
    };
    for (Case c : {Case{6, "story_trumpet", 90, 296}, Case{11, "story_sax", 112, 298}}) {
        ClipDriver d(2);
        ASSERT_TRUE(d.openPage(7, 3));
        ASSERT_TRUE(d.turnTo(c.page));
        d.sounds();
        // The page's starter plays the story on its own frame 12, half a second after the page opens.
        const int starter = d.frameOf("starter");
        // frameOf gives -1 for an absent clip, and from frame 12 on the tick count 11 - starter
        // would be negative, so both are ruled out first.
        ASSERT_GE(starter, 1) << c.page;
        ASSERT_LT(starter, 12) << c.page;
        d.driver().send("tick " + std::to_string(11 - starter));
        EXPECT_EQ(d.frameOf("story"), 1) << c.page;
        d.driver().send("tick 1");
        EXPECT_EQ(d.frameOf("story"), 2) << c.page;
        // The story stands on 2, so start - 3 more ticks reach start - 1: for page 6, 2 + 87 = 89,
        // one frame before the tune at 90.
        d.driver().send("tick " + std::to_string(c.start - 3));
        EXPECT_EQ(d.frameOf("story"), c.start - 1) << c.page;
        EXPECT_EQ(d.frameOf("sa"), 1) << c.page;
        d.driver().send("tick 1");
        EXPECT_EQ(d.frameOf("sa"), 2) << c.page;
        const Sounds heard = d.sounds();
        ASSERT_FALSE(heard.empty()) << c.page;
        EXPECT_EQ(heard.back(), c.tune) << c.page;
        for (const auto& s : heard) EXPECT_NE(s, "stopAll") << c.page;
        // 400 ticks are more than the story has left, 296 - 90 = 206 on page 6, so it must stop by
        // itself.
        d.driver().send("tick 400");
        EXPECT_EQ(d.frameOf("story"), c.stop) << c.page;
        EXPECT_FALSE(d.playing("story")) << c.page;
    }
}

TEST(ClipScenario, OwlHushesTheDrumKitThenHoots) {
    ClipDriver d(2);
    ASSERT_TRUE(d.openPage(4, 11));
    ASSERT_TRUE(d.ok("tap cymbal/a"));
    // Takes the cymbal's own sound off the list, so that only what the owl causes is compared.
    d.sounds();
    ASSERT_TRUE(d.ok("tap owl/a"));
    EXPECT_EQ(d.sounds(), (Sounds{"stopAll", "owl_hoot"}));
    d.driver().send("tick 100");
    EXPECT_EQ(d.frameOf("owl"), 1);
    EXPECT_FALSE(d.playing("owl"));
}

}  // namespace
}  // namespace tt::e2e

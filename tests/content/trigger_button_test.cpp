// Trigger buttons start the clips of their screen by instance name: direct ones silence first,
// pads and the speaking button play over what sounds, the latched one starts its clip once per
// visit, timed ones start their clip from a frame of their own.
#include "content/trigger_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/resting_clip.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using Events = std::vector<std::string>;

// Controls are 80 x 80 at x = 100 * k. Every target sounds its own name when it starts.
const char* kPage = R"(
root: Page
symbols:
  - name: Page
    frames: 2
    layers:
      - {name: piano, symbol: Symbol4pi_298, x: 0, frames: 1}
      - {name: guitar, symbol: _Group__311, x: 100, frames: 1}
      - {name: pad, symbol: Symbol4_402, x: 200, frames: 1}
      - {name: singer, symbol: sprite10_193, x: 300, frames: 1}
      - {name: latch, symbol: Symbol4_1970, x: 400, frames: 1}
      - {name: mpiano, symbol: Resting_Piano, frames: 1}
      - {name: mguitar, symbol: Resting_Guitar, frames: 1}
      - {name: n, symbol: Resting_Notes, frames: 1}
      - {name: tam, symbol: Resting_Tam, frames: 1}
      - {name: speek1, symbol: Resting_Speek1, frames: 1}
      - {name: speek2, symbol: Resting_Speek2, frames: 1}
      - {name: ab, symbol: Resting_Ab, frames: 1}
  - {name: CtlClip, layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: CtlButton, kind: button, up: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: Symbol4pi_298, layers: [{name: a, symbol: CtlClip}]}
  - {name: _Group__311, layers: [{name: a, symbol: CtlClip}]}
  - {name: Symbol4_402, frames: 6, sounds: {2: [padHit]}, layers: [{name: a, symbol: CtlButton}]}
  - {name: sprite10_193, frames: 6, sounds: {2: [singerHit]}, layers: [{name: a, symbol: CtlButton}]}
  - {name: Symbol4_1970, frames: 3, layers: [{name: a, symbol: CtlButton}]}
  - {name: Resting_Piano, frames: 40, sounds: {2: [piano]}}
  - {name: Resting_Guitar, frames: 40, sounds: {2: [guitar]}}
  - {name: Resting_Notes, frames: 10, sounds: {2: [notes]}}
  - {name: Resting_Tam, frames: 10, sounds: {2: [tam]}}
  - {name: Resting_Speek1, frames: 10, sounds: {2: [speek1]}}
  - {name: Resting_Speek2, frames: 10, sounds: {2: [speek2]}}
  - {name: Resting_Ab, frames: 40, sounds: {2: [ab]}}
)";

// Holds one loaded screen together with the registry it was built with, so that a test starts from
// a fresh page. Taps and ticks go in through h; what they cause is read back through take() and
// clip().
struct Page {
    explicit Page(const std::string& yaml = kPage) {
        registerTriggerButtons(registry);
        registerRestingClips(registry);
        h = test::StageHarness::fromText(yaml, registry);
        // The page is held on frame 1. Left running it would move on to frame 2 of kPage, where no
        // control and no target is placed.
        h->root().stop();
    }
    // Copies the recorded sound calls and empties the recorder, so a second call returns only what
    // came after the first. Tests also call it with the result unused, to drop the sounds of their
    // set-up.
    Events take() {
        Events e = h->fakes.sound.events;
        h->fakes.sound.events.clear();
        return e;
    }
    Clip* clip(const std::string& path) { return h->clip(path); }
    // Declared before h, so it is destroyed after the harness that was given it.
    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
};

// The tap moves the target and leaves the button's own clip at rest. The first tap and ten ticks
// give frame 12; the second tap gives 2 again, which tells a restart from a clip that merely plays
// on.
TEST(TriggerButton, DirectTapTwiceSilencesAndRestartsTheTargetWhileTheButtonStaysOnFrameOne) {
    Page p;
    p.h->tap(40, 40);
    EXPECT_EQ(p.take(), (Events{"stopAll", "piano"}));
    p.h->tick(10);
    EXPECT_EQ(p.clip("mpiano")->frame(), 12);
    p.h->tap(40, 40);
    EXPECT_EQ(p.take(), (Events{"stopAll", "piano"}));
    EXPECT_EQ(p.clip("mpiano")->frame(), 2);
    EXPECT_TRUE(p.clip("mpiano")->isPlaying());
    EXPECT_EQ(p.clip("piano")->frame(), 1);
    EXPECT_FALSE(p.clip("piano")->isPlaying());
}

// Silencing acts on sounds, not on clips. The guitar clip goes from frame 2 to 12 in ten ticks,
// and after the piano tap it is still on 12 and still playing.
TEST(TriggerButton, PianoWhileTheGuitarPlaysCutsItsSoundButDoesNotRewindIt) {
    Page p;
    p.h->tap(140, 40);
    p.h->tick(10);
    p.take();
    p.h->tap(40, 40);
    EXPECT_EQ(p.take(), (Events{"stopAll", "piano"}));
    EXPECT_EQ(p.clip("mguitar")->frame(), 12);
    EXPECT_TRUE(p.clip("mguitar")->isPlaying());
    EXPECT_EQ(p.clip("mpiano")->frame(), 2);
}

// Goes through a first hit while the piano runs, a second hit in the middle of the pad's run, and
// the rest afterwards. The piano clip goes from 2 to 7 in five ticks, and the hit leaves it there.
TEST(TriggerButton, PadPlaysOverWhatSoundsStartsItsTargetsAtItsFrameTwoAndRestartsWhenTappedAgain) {
    Page p;
    p.h->tap(40, 40);  // the piano plays
    p.h->tick(5);
    p.take();
    p.h->tap(240, 40);
    // Nothing silenced; the targets start in order on the pad's frame 2, then that frame's sound.
    EXPECT_EQ(p.take(), (Events{"notes", "tam", "padHit"}));
    EXPECT_EQ(p.clip("pad")->frame(), 2);
    EXPECT_TRUE(p.clip("mpiano")->isPlaying());
    EXPECT_EQ(p.clip("mpiano")->frame(), 7);

    // Two ticks bring the pad and the notes to frame 4, so finding both on 2 after the next hit
    // shows a restart and not a hit that was ignored.
    p.h->tick(2);
    EXPECT_EQ(p.clip("n")->frame(), 4);
    p.h->tap(240, 40);  // before the pad is back on frame 1
    EXPECT_EQ(p.take(), (Events{"notes", "tam", "padHit"}));
    EXPECT_EQ(p.clip("pad")->frame(), 2);
    EXPECT_EQ(p.clip("n")->frame(), 2);
    EXPECT_EQ(p.clip("tam")->frame(), 2);

    p.h->tick(5);  // frames 3 … 6, then round to frame 1, which stops it
    EXPECT_EQ(p.clip("pad")->frame(), 1);
    EXPECT_FALSE(p.clip("pad")->isPlaying());
    // Ticks past the end of the run must neither move the pad nor sound anything; a pad that
    // looped would come to frame 2 and hit again.
    p.h->tick(3);
    EXPECT_EQ(p.clip("pad")->frame(), 1);
    EXPECT_TRUE(p.take().empty());
}

// A pad sounds on the press, as a key does, whether the finger then lifts on it or off it, and the
// release adds nothing; the speaking button, like the rest, waits for the tap.
TEST(TriggerButton, PadSoundsOnThePressAndItsReleaseAddsNothing) {
    // The pad covers x 200 to 280, so 240 is on it; 700 lies past the last control, which ends at
    // 480.
    for (const double releaseX : {240.0, 700.0}) {  // on the pad, off it
        Page p;
        p.h->stage.pointerPress({240, 40});
        EXPECT_EQ(p.take(), (Events{"notes", "tam", "padHit"})) << releaseX;
        EXPECT_EQ(p.clip("pad")->frame(), 2);
        p.h->stage.pointerRelease({releaseX, 40});
        EXPECT_TRUE(p.take().empty()) << releaseX;
        EXPECT_EQ(p.clip("pad")->frame(), 2);
    }
    // A fresh page for the speaking button, which covers x 300 to 380. The press alone records
    // nothing; the release on the button completes the tap.
    Page p;
    p.h->stage.pointerPress({340, 40});
    EXPECT_TRUE(p.take().empty());
    p.h->stage.pointerRelease({340, 40});
    EXPECT_EQ(p.take(), (Events{"singerHit", "speek1", "speek2", "notes"}));
}

// Its own frame 2 sound comes before those of its targets, the reverse of a pad. Five ticks take
// it through 3, 4, 5 and 6 and round to frame 1, where it stops.
TEST(TriggerButton, SpeakingButtonStartsItselfThenBothSingersAndTheNotesAndRestsAfterItsRun) {
    Page p;
    p.h->tap(340, 40);
    EXPECT_EQ(p.take(), (Events{"singerHit", "speek1", "speek2", "notes"}));
    EXPECT_EQ(p.clip("singer")->frame(), 2);
    p.h->tick(5);
    EXPECT_EQ(p.clip("singer")->frame(), 1);
    EXPECT_FALSE(p.clip("singer")->isPlaying());
}

// After its first tap the latch rests on frame 2. Eight ticks bring ab from 2 to 10, and the
// second tap leaves it on 10, where a restart would show 2. Coming back to the page gives a latch
// on frame 1 that works once more.
TEST(TriggerButton, LatchedStartsItsClipOncePerVisit) {
    Page p;
    p.h->tap(440, 40);
    EXPECT_EQ(p.take(), (Events{"stopAll", "ab"}));
    EXPECT_EQ(p.clip("latch")->frame(), 2);
    EXPECT_FALSE(p.clip("latch")->isPlaying());
    p.h->tick(8);
    p.h->tap(440, 40);  // only silences
    EXPECT_EQ(p.take(), (Events{"stopAll"}));
    EXPECT_EQ(p.clip("ab")->frame(), 10);
    EXPECT_EQ(p.clip("latch")->frame(), 2);

    p.h->root().showFrame(2);  // leave the screen and come back
    p.h->root().showFrame(1);
    EXPECT_EQ(p.clip("latch")->frame(), 1);
    // Drops whatever the two page changes recorded, so that the next list holds the tap alone.
    p.take();
    p.h->tap(440, 40);
    EXPECT_EQ(p.take(), (Events{"stopAll", "ab"}));
    EXPECT_EQ(p.clip("ab")->frame(), 2);
}

// Five ticks bring the pad from frame 2 back to 1, and the sixth finds it stopped there. After
// three such runs one tap must still list each name once, just as a first tap does.
TEST(TriggerButton, FrameOneAgainAddsNoSecondTapHandler) {
    Page p;
    Clip* pad = p.clip("pad");
    for (int i = 0; i < 3; ++i) {  // three runs, each back through frame 1
        p.h->tap(240, 40);
        p.h->tick(6);
        ASSERT_EQ(pad->frame(), 1);
    }
    p.take();
    p.h->tap(240, 40);
    EXPECT_EQ(p.take(), (Events{"notes", "tam", "padHit"}));
}

// hand1_449 plays a000 inside goodM inside aaa; a missing step leaves only the silencing.
std::string handPage(bool aaa, bool goodM, bool a000) {
    std::string y = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: hand, symbol: hand1_449}
)";
    // Without this line Holder is still defined but nothing places it, so the path fails at its
    // first step.
    if (aaa) y += "      - {name: aaa, symbol: Holder}\n";
    y += R"(  - {name: CtlClip, layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: hand1_449, layers: [{name: a, symbol: CtlClip}]}
  - {name: Resting_Cheer, frames: 20, sounds: {2: [cheer]}}
)";
    // The inner clip stays in place under another name, so the lookup fails on the name and not
    // for want of a clip.
    y += goodM ? "  - {name: Holder, layers: [{name: goodM, symbol: Success}]}\n"
               : "  - {name: Holder, layers: [{name: other, symbol: Success}]}\n";
    y += a000 ? "  - {name: Success, layers: [{name: a000, symbol: Resting_Cheer}]}\n"
              : "  - {name: Success, layers: [{name: b000, symbol: Resting_Cheer}]}\n";
    return y;
}

// Takes away one step of the path at a time. The path is looked up only in the case with two
// events, as the others lack one of its steps. A failure prints the three flags as digits: 101 is
// the case without goodM.
TEST(TriggerButton, PathTargetIsPlayedWhenEveryStepIsThereAndSkippedOtherwise) {
    struct Case {
        bool aaa, goodM, a000;
        Events events;
    };
    const Case cases[] = {
        {true, true, true, {"stopAll", "cheer"}},
        {false, true, true, {"stopAll"}},
        {true, false, true, {"stopAll"}},
        {true, true, false, {"stopAll"}},
    };
    for (const Case& c : cases) {
        Page p(handPage(c.aaa, c.goodM, c.a000));
        p.h->tap(40, 40);
        EXPECT_EQ(p.take(), c.events) << c.aaa << c.goodM << c.a000;
        if (c.events.size() == 2) {
            EXPECT_EQ(p.clip("aaa/goodM/a000")->frame(), 2);
        }
    }
}

// For start 90, playFrom(2) and 87 ticks give frame 89 with sa still at rest; one more tick starts
// it. The last run is 296 - 90 + 20 = 226 ticks, which would carry an unstopped story to 316. That
// is short of its 320 frames, so resting on 296 comes from the stop and not from looping.
TEST(TriggerButton, TimedMembersStartTheirClipAtTheirFrameAndStopAtTheirStopFrame) {
    struct Case {
        const char* cls;
        int start, stop;
    };
    for (Case c : {Case{"Symbol680copy_2103", 90, 296}, Case{"action67copy3_749", 112, 298}}) {
        const std::string yaml = std::string(R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: story, symbol: )") +
                                 c.cls + R"(}
      - {name: sa, symbol: Resting_Sa}
  - {name: )" + c.cls + R"(, frames: 320}
  - {name: Resting_Sa, frames: 30, sounds: {2: [sa]}}
)";
        Page p(yaml);
        Clip* story = p.clip("story");
        p.h->tick(4);
        EXPECT_EQ(story->frame(), 1) << c.cls << " rests until played";
        story->playFrom(2);
        p.h->tick(c.start - 3);
        EXPECT_EQ(story->frame(), c.start - 1);
        EXPECT_EQ(p.clip("sa")->frame(), 1) << c.cls;
        p.h->tick();
        EXPECT_EQ(p.take(), (Events{"sa"})) << c.cls << " silences nothing";
        EXPECT_EQ(p.clip("sa")->frame(), 2);
        p.h->tick(c.stop - c.start + 20);
        EXPECT_EQ(story->frame(), c.stop) << c.cls;
        EXPECT_FALSE(story->isPlaying());
    }
}

// The page places nothing, so a refusal comes from the symbol's definition alone. The classes
// differ in what they want as child a: a button, a clip or, for Symbol680copy_2103, nothing at
// all.
TEST(TriggerButton, ControlOfTheWrongKindIsRefusedAtLoad) {
    struct Case {
        const char* cls;
        const char* control;  // symbol of child a; null: no child a
        bool loads;
    };
    const Case cases[] = {
        {"Symbol8_447", "CtlButton", true}, {"Symbol8_447", "CtlClip", false},
        {"Symbol4pi_298", "CtlClip", true}, {"Symbol4pi_298", "CtlButton", false},
        {"Symbol5d_187", "CtlClip", true},  {"Symbol4__390", "CtlClip", false},
        {"hand1_449", nullptr, false},      {"Symbol680copy_2103", nullptr, true},
    };
    BehaviourRegistry registry;
    registerTriggerButtons(registry);
    for (const Case& c : cases) {
        std::string yaml = std::string(R"(
root: Page
symbols:
  - {name: Page}
  - {name: CtlClip, layers: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - {name: CtlButton, kind: button, up: [{shape: {rect: [0, 0, 80, 80], fill: "#FF8800"}}]}
  - name: )") + c.cls + "\n";
        yaml += c.control ? std::string("    layers: [{name: a, symbol: ") + c.control + "}]\n"
                          : std::string("    layers: [{name: b, symbol: CtlClip}]\n");
        // No asset folder and no sound check are given, as this yaml names neither pictures nor
        // sounds.
        ContentLoader loader({{}, &registry, {}});
        loader.addText(yaml, "inline.yaml");
        SymbolLibrary library;
        EXPECT_EQ(loader.finish(library), c.loads)
            << c.cls << " with " << (c.control ? c.control : "no a") << "\n"
            << loader.errorText();
    }
}

}  // namespace
}  // namespace tt

// Record and play back: what the child plays on a page's keys and pads is kept with its sound-clock
// time and played back at exactly those times, asked ahead of the clock whatever the tick rate,
// with the keys going down and the pads playing on each note.
#include "activities/tape_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "activities/instrument_keyboard.h"
#include "content/trigger_button.h"
#include "platform/display/button.h"
#include "platform/display/family.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;
constexpr std::int64_t kRate = 48000;

// A four-key keyboard (keys 100 wide from x = 0, y 100..300), the big drum pad (its control `a` at
// 500..600), the note animation n and the tape with its record (700, 20) and play (760, 20) buttons.
std::string page() {
    std::string yaml = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: kb, symbol: Symbol19_353, x: 0, y: 100}
      - {name: bigDrum, symbol: Symbol10copy_154, x: 500, y: 100}
      - {name: n, symbol: Art_NoteBurst, x: 0, y: 400}
      - {name: tape, symbol: Tape_Recorder, x: 0, y: 0}
  - {name: Art_NoteBurst, frames: 6, layers: [{shape: {rect: [0, 0, 10, 10], fill: "#000000"}}]}
  - name: Symbol10copy_154
    frames: 4
    sounds: {2: [drum]}
    layers:
      - {name: a, symbol: Hit}
  - {name: Hit, layers: [{shape: {rect: [0, 0, 100, 200], fill: "#FF0000"}}]}
  - {name: RoundButton, kind: button, up: [{shape: {rect: [-20, -20, 40, 40], fill: "#FF0000"}}]}
  - name: Tape_Recorder
    frames: 9
    labels: {recording: 2, playing: 6}
    layers:
      - {name: rec, symbol: RoundButton, x: 700, y: 20}
      - {name: play, symbol: RoundButton, x: 760, y: 20}
  - name: Symbol19_353
    layers:
)";
    for (int k = 1; k <= 4; ++k)
        yaml += "      - {name: aaa0" + std::to_string(k) + ", symbol: Key" + std::to_string(k) +
                ", x: " + std::to_string((k - 1) * 100) + "}\n";
    for (int k = 1; k <= 4; ++k)
        yaml += "  - {name: Key" + std::to_string(k) + ", kind: button, sound: note" + std::to_string(k) +
                ", up: [{shape: {rect: [0, 0, 96, 200], fill: \"#FFFFFF\"}}]}\n";
    return yaml;
}

constexpr Point kRec{700, 20}, kPlay{760, 20}, kDrum{550, 200};
Point key(int k) { return {50.0 + 100 * (k - 1), 200}; }

class Tape : public ::testing::Test {
protected:
    void SetUp() override {
        registerInstrumentKeyboards(registry);
        registerTriggerButtons(registry);
        registerTapeRecorder(registry);
        registerBehaviour<TapeRecorder>(registry, "Page");
        h = StageHarness::fromText(page(), registry);
        ASSERT_NE(h, nullptr);
        recorder()->setUpPage(1);
    }
    TapeRecorder* recorder() { return h->root().behaviourAs<TapeRecorder>(); }
    void tap(Point p) {
        h->stage.pointerPress(p);
        h->stage.pointerRelease(p);
    }
    // Moves the sound clock on and runs one tick.
    void after(double seconds) {
        h->fakes.sound.clock += static_cast<std::int64_t>(seconds * kRate);
        h->tick();
    }
    int field(const char* name) { return h->clip("tape")->fields().getInt(name); }
    bool down(int k) {
        auto* b = static_cast<Button*>(h->find("kb/aaa0" + std::to_string(k)));
        return b && b->state() == Button::State::Down;
    }
    // Runs ticks of `step` seconds until the tape rests, at most `seconds`.
    void playOut(double step, double seconds) {
        for (double t = 0; t < seconds && field("playing") == 1; t += step) after(step);
    }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> h;
};

TEST_F(Tape, APlaybackAsksEveryNoteAheadAtItsRecordedTimeWhateverTheTickRate) {
    struct Rate {
        const char* what;
        double tick;  // seconds of sound clock between two ticks
    };
    for (const Rate& r : {Rate{"24 frames a second", 1.0 / 24}, Rate{"a slow machine, 5 a second", 0.2},
                          Rate{"uneven: a frame rate that stalls", 0.45}}) {
        SCOPED_TRACE(r.what);
        // a key by the pointer, another by a second finger while the first is held, then the pad
        tap(kRec);
        EXPECT_EQ(field("recording"), 1);
        h->fakes.sound.clock += 4800;  // 0.1 s
        h->stage.pointerPress(key(1));
        h->fakes.sound.clock += 12000;
        h->stage.touchPress(7, key(3));  // a second finger
        h->fakes.sound.clock += 30000;
        h->stage.pointerRelease(key(1));
        h->stage.touchRelease(7, key(3));
        tap(kDrum);
        h->fakes.sound.clock += 60000;
        tap(kRec);
        EXPECT_EQ(field("recording"), 0);
        EXPECT_EQ(field("notes"), 3);

        h->fakes.sound.events.clear();
        h->fakes.sound.ahead.clear();
        const std::int64_t pressed = h->fakes.sound.clock;
        tap(kPlay);
        EXPECT_EQ(field("playing"), 1);
        const std::int64_t base = pressed + static_cast<std::int64_t>(TapeRecorder::kLeadSeconds * kRate);
        playOut(r.tick, 5);
        EXPECT_EQ(field("playing"), 0);
        const std::vector<std::pair<std::int64_t, std::string>> want{
            {base, "note1"}, {base + 12000, "note3"}, {base + 42000, "drum"}};
        EXPECT_EQ(h->fakes.sound.ahead, want);
        // the pad played from its frame 2 without starting the frame's sound: only the asked one
        EXPECT_TRUE(std::find(h->fakes.sound.events.begin(), h->fakes.sound.events.end(), "drum") ==
                    h->fakes.sound.events.end());
        EXPECT_FALSE(down(1));
        EXPECT_FALSE(down(3));
    }
}

TEST_F(Tape, KeysGoDownOnTheirNotesAndTheNoteAnimationPlays) {
    tap(kRec);
    h->stage.pointerPress(key(2));
    h->stage.pointerRelease(key(2));
    h->fakes.sound.clock += kRate;  // one second later
    tap(key(4));
    tap(kRec);
    tap(kPlay);
    EXPECT_FALSE(down(2));  // the lead before the first note
    after(TapeRecorder::kLeadSeconds);
    EXPECT_TRUE(down(2));
    EXPECT_EQ(h->clip("n")->frame(), 2);
    after(TapeRecorder::kHoldSeconds);
    EXPECT_FALSE(down(2));
    EXPECT_FALSE(down(4));
    after(1 - TapeRecorder::kHoldSeconds);
    EXPECT_TRUE(down(4));
    playOut(0.05, 1);
    EXPECT_FALSE(down(4));
    EXPECT_EQ(h->clip("tape")->frame(), 1);
}

TEST_F(Tape, WhatTheRecordAndPlayButtonsDo) {
    // play with nothing recorded: only the button's own look
    tap(kPlay);
    EXPECT_EQ(field("playing"), 0);
    EXPECT_TRUE(h->fakes.sound.ahead.empty());

    // a new recording replaces the old
    tap(kRec);
    tap(key(1));
    tap(key(1));
    tap(kRec);
    tap(kRec);
    tap(key(4));
    tap(kRec);
    EXPECT_EQ(field("notes"), 1);

    // record during a playback is refused; a key press of the child stops the playback
    tap(kPlay);
    after(0.01);
    tap(kRec);
    EXPECT_EQ(field("playing"), 1);
    EXPECT_EQ(field("recording"), 0);
    h->fakes.sound.events.clear();
    const int cancels = h->fakes.sound.cancels;
    tap(key(2));
    EXPECT_EQ(field("playing"), 0);
    EXPECT_EQ(h->fakes.sound.cancels, cancels + 1);
    EXPECT_EQ(h->fakes.sound.events, std::vector<std::string>{"note2"});  // the child's note sounds
    EXPECT_EQ(field("notes"), 1);                                         // and is not recorded

    // a second press of play stops it; play during a recording ends the recording and plays it
    tap(kPlay);
    tap(kPlay);
    EXPECT_EQ(field("playing"), 0);
    tap(kRec);
    tap(key(3));
    tap(kPlay);
    EXPECT_EQ(field("recording"), 0);
    EXPECT_EQ(field("playing"), 1);
    EXPECT_EQ(field("notes"), 1);
}

TEST_F(Tape, ARecordingEndsAfterAMinute) {
    tap(kRec);
    h->fakes.sound.clock += 59 * kRate;
    tap(key(1));
    EXPECT_EQ(field("notes"), 1);
    h->fakes.sound.clock += kRate;
    tap(key(2));  // the minute is up: not kept, and the recording ends
    EXPECT_EQ(field("recording"), 0);
    EXPECT_EQ(field("notes"), 1);

    // with no note at the end, the tape's own frames end it
    tap(kRec);
    after(30);
    EXPECT_EQ(field("recording"), 1);
    after(30);
    EXPECT_EQ(field("recording"), 0);
    EXPECT_EQ(h->clip("tape")->frame(), 1);
}

TEST_F(Tape, EachPageKeepsItsRecordingAndLeavingAPageEndsItsPlayback) {
    tap(kRec);
    tap(key(1));
    tap(kRec);
    recorder()->setUpPage(2);  // another page (here the same art)
    tap(kPlay);
    EXPECT_EQ(field("playing"), 0);  // page 2 has nothing recorded
    tap(kRec);
    tap(key(2));
    tap(key(3));
    tap(kRec);

    recorder()->setUpPage(1);
    tap(kPlay);
    after(TapeRecorder::kLeadSeconds);
    EXPECT_TRUE(down(1));
    const int cancels = h->fakes.sound.cancels;
    recorder()->setUpPage(2);  // the page left in the middle of its playback
    EXPECT_EQ(h->fakes.sound.cancels, cancels + 1);
    EXPECT_EQ(field("playing"), 0);
    EXPECT_EQ(field("notes"), 2);
}

}  // namespace
}  // namespace tt

// Follow the lights: a tune is moved onto a keyboard's keys, the lit key waits for the child, a
// wrong key pulses the lamp, a chord with the lit key counts, and the end plays the show and then
// the tune; the song book's page-level answers through the recorder of the play section.
#include "activities/song_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/instrument_keyboard.h"
#include "activities/tape_recorder.h"
#include "content/resting_clip.h"
#include "platform/display/family.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

TEST(SongBook, NoteNamesGiveTheirKeys) {
    const struct {
        const char* name;
        std::optional<int> key;
    } cases[] = {{"c4", 60},           {"e6", 88},          {"f#5", 78},
                 {"bb3", 58},          {"a0", 21},          {"ting", std::nullopt},
                 {"h4", std::nullopt}, {"c", std::nullopt}, {"c44", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(midiKeyOf(c.name), c.key) << c.name;
}

std::vector<ScoreNote> tune(std::vector<int> keys) {
    std::vector<ScoreNote> out;
    for (std::size_t i = 0; i < keys.size(); ++i) out.push_back({0.5 * static_cast<double>(i), 0.5, keys[i]});
    return out;
}

TEST(SongBook, ATuneMovesOntoTheKeysByTheNearestIntervalThatFitsEveryNote) {
    const std::vector<int> bells = {72, 74, 76, 77, 79, 81};  // c5 d5 e5 f5 g5 a5
    struct Case {
        const char* what;
        std::vector<int> notes;
        std::vector<int> keys;  // empty: it fits nowhere
    };
    const Case cases[] = {
        {"as it is", {76, 74, 72, 74, 76}, {2, 1, 0, 1, 2}},
        {"an octave up", {64, 62, 60}, {2, 1, 0}},
        {"two octaves down, the nearest whole octaves first", {100, 98}, {2, 1}},
        {"by a fourth: g major onto c", {67, 69, 71, 72}, {0, 1, 2, 3}},
        {"too wide for six bells", {72, 84}, {}},
        {"a note between the keys wherever it goes", {72, 73, 74, 75, 76}, {}},
        {"no notes", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> got;
        for (const SongStep& s : fitTune(tune(c.notes), bells)) got.push_back(s.key);
        EXPECT_EQ(got, c.keys);
    }
}

TEST(SongBook, TheLitKeyWaitsAndAChordWithItCounts) {
    FollowedSong song({{2, 0}, {1, 0.5}, {0, 1}});
    EXPECT_EQ(song.litKey(), 2);
    EXPECT_EQ(song.press(5, 1000, 100), FollowedSong::Answer::Wrong);
    EXPECT_EQ(song.litKey(), 2);  // however long it takes
    EXPECT_EQ(song.press(2, 900000, 100), FollowedSong::Answer::Next);
    EXPECT_EQ(song.press(4, 900050, 100), FollowedSong::Answer::InChord);  // the rest of the chord
    EXPECT_EQ(song.press(4, 900200, 100), FollowedSong::Answer::Wrong);    // a moment later: wrong
    EXPECT_EQ(song.litKey(), 1);
    EXPECT_EQ(song.press(1, 901000, 100), FollowedSong::Answer::Next);
    EXPECT_EQ(song.press(0, 902000, 100), FollowedSong::Answer::Done);
    EXPECT_EQ(song.litKey(), -1);
    EXPECT_EQ(song.press(0, 903000, 100), FollowedSong::Answer::Done);
}

// A four-key keyboard of c5 d5 e5 g5 (keys 100 wide from x = 0, y 100..300), the tape, the song
// book (its button at 700, 420), its shelf with one song and the ear, the lamp and the show.
const char* const Page = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: kb, symbol: Symbol19_353, x: 0, y: 100}
      - {name: lamp, symbol: Lamp}
      - {name: hooray, symbol: Resting_Show}
      - {name: shelf, symbol: Shelf}
      - {name: book, symbol: Round, x: 700, y: 420}
      - {name: tape, symbol: Tape_Recorder}
  - {name: Round, kind: button, up: [{shape: {rect: [-30, -30, 60, 60], fill: "#FF0000"}}]}
  - {name: Card, kind: button, up: [{shape: {rect: [0, 0, 100, 100], fill: "#00FF00"}}]}
  - name: Shelf
    layers:
      - {shape: {rect: [100, 100, 500, 300], fill: "#FFFFFF"}}
      - {name: song_tune, symbol: Card, x: 150, y: 150}
      - {name: listen, symbol: Ear, x: 500, y: 150}
  - name: Ear
    frames: 2
    layers:
      - {name: a, symbol: Round}
  - name: Lamp
    frames: 12
    labels: {bounce: 2, pulse: 6, wait: 9}
    layers:
      - {shape: {rect: [-10, -10, 20, 20], fill: "#FFFF00"}}
  - name: Resting_Show
    frames: 10
    sounds: {2: [hooray]}
  - name: Tape_Recorder
    frames: 9
    labels: {recording: 2, playing: 6}
    layers:
      - {name: rec, symbol: Round, x: 700, y: 40}
      - {name: play, symbol: Round, x: 760, y: 40}
  - name: Symbol19_353
    layers:
      - {name: aaa01, symbol: Key1, x: 0}
      - {name: aaa02, symbol: Key2, x: 100}
      - {name: aaa03, symbol: Key3, x: 200}
      - {name: aaa04, symbol: Key4, x: 300}
  - {name: Key1, kind: button, sound: bells_c5, up: [{shape: {rect: [0, 0, 96, 200], fill: "#FFFFFF"}}]}
  - {name: Key2, kind: button, sound: bells_d5, up: [{shape: {rect: [0, 0, 96, 200], fill: "#FFFFFF"}}]}
  - {name: Key3, kind: button, sound: bells_e5, up: [{shape: {rect: [0, 0, 96, 200], fill: "#FFFFFF"}}]}
  - {name: Key4, kind: button, sound: bells_g5, up: [{shape: {rect: [0, 0, 96, 200], fill: "#FFFFFF"}}]}
)";

constexpr std::int64_t kRate = 48000;
Point key(int k) { return {50.0 + 100 * (k - 1), 200}; }

class Lights : public ::testing::Test {
protected:
    void SetUp() override {
        registerInstrumentKeyboards(registry);
        registerRestingClips(registry);
        registerTapeRecorder(registry);
        registerBehaviour<TapeRecorder>(registry, "Page");
        h = test::StageHarness::fromText(Page, registry);
        ASSERT_NE(h, nullptr);
        // The tune: e d c d g, a note every half second, an octave below the bells.
        h->fakes.sound.scores[{"song_tune", "melody"}] = {
            {0, 0.5, 64}, {0.5, 0.5, 62}, {1, 0.5, 60}, {1.5, 0.5, 62}, {2, 0.5, 67}};
        h->root().behaviourAs<TapeRecorder>()->setUpPage(1);
    }
    void tap(Point p) {
        h->stage.pointerPress(p);
        h->stage.pointerRelease(p);
    }
    void after(double seconds) {
        h->fakes.sound.clock += static_cast<std::int64_t>(seconds * kRate);
        h->tick();
    }
    int lit() { return h->clip("lamp")->fields().getInt("lit"); }
    bool shelfShown() { return h->find("shelf")->visible(); }
    void choose() {
        tap({700, 420});  // the book
        ASSERT_TRUE(shelfShown());
        tap({200, 200});  // the song's card
    }

    BehaviourRegistry registry;
    std::unique_ptr<test::StageHarness> h;
};

TEST_F(Lights, TheChildFollowsTheSongToItsEndThenTheShowAndTheTunePlay) {
    EXPECT_FALSE(shelfShown());
    EXPECT_FALSE(h->find("lamp")->visible());
    choose();
    EXPECT_FALSE(shelfShown());
    EXPECT_TRUE(h->find("lamp")->visible());
    EXPECT_EQ(lit(), 3);                          // e5
    EXPECT_DOUBLE_EQ(h->find("lamp")->x(), 248);  // over the middle of the key

    // a wrong key sounds its own note and pulses the lamp; the lit key stays
    h->fakes.sound.events.clear();
    tap(key(1));
    EXPECT_EQ(h->fakes.sound.events, std::vector<std::string>{"bells_c5"});
    EXPECT_EQ(h->clip("lamp")->frame(), 6);
    EXPECT_EQ(lit(), 3);
    after(60);  // no timer runs the child out
    EXPECT_EQ(lit(), 3);

    // the lit key lights the next; a chord with it counts, its other key does not pulse
    tap(key(3));
    EXPECT_EQ(lit(), 2);
    h->stage.pointerPress(key(2));
    h->stage.touchPress(2, key(4));
    h->stage.pointerRelease(key(2));
    h->stage.touchRelease(2, key(4));
    EXPECT_EQ(lit(), 1);
    EXPECT_NE(h->clip("lamp")->frame(), 6);
    tap(key(1));
    tap(key(2));
    h->fakes.sound.events.clear();
    h->fakes.sound.ahead.clear();
    tap(key(4));  // the last note
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(h->find("lamp")->visible());
    EXPECT_EQ(h->clip("hooray")->frame(), 2);
    EXPECT_EQ(h->fakes.sound.events, (std::vector<std::string>{"bells_g5", "hooray"}));

    // the show, then the tune in its rhythm, keys going down, then rest
    const std::int64_t end = h->fakes.sound.clock;
    for (int i = 0; i < 200 && h->fakes.sound.ahead.size() < 5; ++i) after(1.0 / 24);
    ASSERT_EQ(h->fakes.sound.ahead.size(), 5u);
    const std::int64_t first = h->fakes.sound.ahead[0].first;
    EXPECT_GE(first - end, static_cast<std::int64_t>(TapeRecorder::kShowSeconds * kRate));
    const std::vector<std::string> names = {"bells_e5", "bells_d5", "bells_c5", "bells_d5", "bells_g5"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h->fakes.sound.ahead[i].second, names[i]);
        EXPECT_EQ(h->fakes.sound.ahead[i].first - first, static_cast<std::int64_t>(i) * kRate / 2);
    }
    for (int i = 0; i < 200 && h->clip("lamp")->frame() != 1; ++i) after(1.0 / 24);
    EXPECT_EQ(h->clip("lamp")->frame(), 1);
    EXPECT_EQ(h->clip("tape")->fields().getInt("playing"), 0);
}

TEST_F(Lights, TheEarPlaysTheSongFirstAndAKeyBeginsTheTurn) {
    tap({700, 420});
    tap({500, 150});  // the ear
    EXPECT_EQ(h->clip("shelf/listen")->frame(), 2);
    tap({200, 200});
    EXPECT_EQ(lit(), 0);  // listening
    after(TapeRecorder::kLeadSeconds);
    ASSERT_FALSE(h->fakes.sound.ahead.empty());
    EXPECT_EQ(h->fakes.sound.ahead[0].second, "bells_e5");
    for (int i = 0; i < 200 && lit() == 0; ++i) after(1.0 / 24);
    EXPECT_EQ(lit(), 3);  // heard to its end: the child's turn

    // the same with a key pressed while it plays: the turn begins at once
    tap({700, 420});  // the book ends the song
    EXPECT_EQ(lit(), 0);
    tap({700, 420});
    tap({200, 200});
    after(0.6);
    const int cancels = h->fakes.sound.cancels;
    tap(key(2));
    EXPECT_EQ(h->fakes.sound.cancels, cancels + 1);
    EXPECT_EQ(lit(), 3);
}

TEST_F(Lights, TheBookOrLeavingThePageEndsTheSongAndRecordWaits) {
    choose();
    tap({700, 40});  // record is refused while a song runs
    EXPECT_EQ(h->clip("tape")->fields().getInt("recording"), 0);
    tap({760, 40});  // and play
    EXPECT_EQ(h->clip("tape")->fields().getInt("playing"), 0);
    tap(key(3));
    EXPECT_EQ(lit(), 2);
    tap({700, 420});  // the book leaves the song
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(h->find("lamp")->visible());
    EXPECT_FALSE(shelfShown());

    choose();
    h->root().behaviourAs<TapeRecorder>()->setUpPage(1);  // the page entered again
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(h->find("lamp")->visible());
    tap({700, 40});
    EXPECT_EQ(h->clip("tape")->fields().getInt("recording"), 1);

    // a tap on the shelf's panel closes it; a song that fits no key starts nothing
    tap({700, 40});
    tap({700, 420});
    tap({300, 380});
    EXPECT_FALSE(shelfShown());
    h->fakes.sound.scores[{"song_tune", "melody"}] = {{0, 0.5, 60}, {0.5, 0.5, 61}, {1, 0.5, 62}};
    choose();
    EXPECT_EQ(lit(), 0);
}

}  // namespace
}  // namespace tt

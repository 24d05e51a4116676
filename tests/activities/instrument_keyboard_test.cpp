// Instrument keyboards: every key sounds its own note; a tap on a key plays the note animation.
#include "activities/instrument_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/resting_clip.h"
#include "platform/display/content_loader.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// A four-key keyboard (keys 100 units wide from x = 0) and the note animation n, 6 frames.
std::string page(bool withNotes) {
    std::string yaml = R"(
root: Page
symbols:
  - name: Page
    layers:
      - {name: kb, symbol: Symbol19_353, x: 0, y: 100}
)";
    // Page's layer list is still open here, so n must be added before the next symbol entry is
    // written.
    if (withNotes) yaml += "      - {name: n, symbol: Art_NoteBurst, x: 600, y: 0}\n";
    yaml +=
        "  - {name: Art_NoteBurst, frames: 6, layers: [{shape: {rect: [0, 0, 10, 10], fill: "
        "\"#000000\"}}]}\n";
    yaml += "  - name: Symbol19_353\n    layers:\n";
    // Key k starts at (k - 1) * 100 and is 96 wide: key 3 covers 200 to 296, so a touch at 250
    // lands on it.
    for (int k = 1; k <= 4; ++k)
        yaml += "      - {name: aaa0" + std::to_string(k) + ", symbol: Key" + std::to_string(k) +
                ", x: " + std::to_string((k - 1) * 100) + "}\n";
    for (int k = 1; k <= 4; ++k)
        yaml += "  - {name: Key" + std::to_string(k) + ", kind: button, sound: note" + std::to_string(k) +
                ", up: [{shape: {rect: [0, 0, 96, 200], fill: \"#FFFFFF\"}}]}\n";
    return yaml;
}

// A tap has equal pressX and releaseX; a slide has different ones. The keyboard stands at y 100
// and its keys are 200 high, so y 200 is their middle.
struct Touch {
    double pressX, releaseX;  // y is 200, inside the keys
};

struct Case {
    const char* what;
    bool withNotes;
    std::vector<Touch> touches;
    int ticksBetween;
    std::vector<std::string> sounds;
    // 0 means the page has no n; notesPlaying is then not compared.
    int notesFrame;  // frame of n after the last touch
    bool notesPlaying;
};

// The three quick taps have 2 ticks between them, yet n must end on frame 2, which shows the
// restart. A release at 500 is past key 4, which ends at 396.
const Case kCases[] = {
    {"key 1", true, {{50, 50}}, 0, {"note1"}, 2, true},
    {"key 4", true, {{350, 350}}, 0, {"note4"}, 2, true},
    {"quick taps on several keys: the notes overlap, n starts again at each tap",
     true,
     {{150, 150}, {250, 250}, {50, 50}},
     2,
     {"note2", "note3", "note1"},
     2,
     true},
    {"a press released off the key sounds the note but is no tap",
     true,
     {{150, 500}},
     0,
     {"note2"},
     1,
     false},
    {"a press released on another key is no tap either", true, {{150, 250}}, 0, {"note2"}, 1, false},
    {"no n on the screen: the key only sounds", false, {{250, 250}}, 0, {"note3"}, 0, false},
};

TEST(InstrumentKeyboard, EveryKeySoundsItsNoteAndATapPlaysTheNotes) {
    BehaviourRegistry registry;
    registerInstrumentKeyboards(registry);
    registerRestingClips(registry);
    // Each case builds its own harness, so the recorded sounds and the frame of n start afresh;
    // only the registry is shared.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto h = test::StageHarness::fromText(page(c.withNotes), registry);
        h->tick();
        for (std::size_t i = 0; i < c.touches.size(); ++i) {
            // No ticks run after the last touch, so the frame checked below is the one the tap
            // itself set.
            if (i > 0) h->tick(c.ticksBetween);
            h->stage.pointerPress({c.touches[i].pressX, 200});
            h->stage.pointerRelease({c.touches[i].releaseX, 200});
        }
        EXPECT_EQ(h->fakes.sound.events, c.sounds);
        Clip* n = h->clip("n");
        if (c.notesFrame == 0) {
            EXPECT_EQ(n, nullptr);
            continue;
        }
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->frame(), c.notesFrame);
        EXPECT_EQ(n->isPlaying(), c.notesPlaying);
        Clip* kb = h->clip("kb");
        ASSERT_NE(kb, nullptr);
        EXPECT_FALSE(kb->isPlaying());
    }
}

// The handler's second letter counts from a as 0: key 1 gives b and key 17 gives r.
TEST(InstrumentKeyboard, KeysAreNamedWithTwoDigitsAndTheirHandlersWithLetters) {
    EXPECT_EQ(InstrumentKeyboard::keyName(1), "aaa01");
    EXPECT_EQ(InstrumentKeyboard::keyName(17), "aaa17");
    EXPECT_EQ(InstrumentKeyboard::handlerName(1), "ab");
    EXPECT_EQ(InstrumentKeyboard::handlerName(17), "ar");
}

// Every key must be there and be a plain button.
TEST(InstrumentKeyboard, AMissingKeyOrAKeyThatIsAClipIsALoadError) {
    BehaviourRegistry registry;
    registerInstrumentKeyboards(registry);
    struct Wrong {
        std::string yaml;
        const char* message;
    };
    std::string missing = page(true);
    // Only the layer's name holds this text, so the symbol Key3 stays defined and the keyboard
    // lacks just its third key.
    missing.replace(missing.find("aaa03"), 5, "aaa33");
    std::string clip = page(true);
    // The search includes note4 to reach Key4 rather than Key1; the 14 characters removed are the
    // kind entry with its comma and space.
    clip.replace(clip.find("kind: button, sound: note4"), 14, "");
    for (const Wrong& w :
         {Wrong{missing, "needs a child named 'aaa03'"}, Wrong{clip, "'aaa04' to be a button"}}) {
        SCOPED_TRACE(w.message);
        ContentLoader loader({TT_TEST_FIXTURES, &registry, {}});
        loader.addText(w.yaml, "inline.yaml");
        SymbolLibrary library;
        EXPECT_FALSE(loader.finish(library));
        EXPECT_NE(loader.errorText().find(w.message), std::string::npos) << loader.errorText();
    }
}

}  // namespace
}  // namespace tt

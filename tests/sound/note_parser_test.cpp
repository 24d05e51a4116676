/*
 * Feeds short note texts to the parser and compares the notes, the end position or the error that
 * comes back with expected values. Two tests walk tables, one of valid texts and one of faulty
 * ones, and a third checks how the part's options shape the notes. Each text gets a fresh parser,
 * built from options filled in beforehand, because the position and the error are read from the
 * parser after the parse.
 */
#include "platform/sound/note_parser.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

// Steps of a part's notes become the keys, starts, lengths and velocities the score plays.
struct Case {
    const char* text;
    bool drums;
    // Each is key, start, length, velocity, with times in beats.
    std::vector<Score::Note> notes;  // with gate 1
    // Where the next step would start, rests and jumps included: "r:2 | c4 r @8 d4" jumps to 8,
    // plays one beat and ends at 9.
    double end;
};

TEST(NoteParser, ReadsSteps) {
    const Case cases[] = {
        {"c4", false, {{60, 0, 1, 90}}, 1},
        {"a4 c#4 bb3 b3", false, {{69, 0, 1, 90}, {61, 1, 1, 90}, {58, 2, 1, 90}, {59, 3, 1, 90}}, 4},
        {"c-1 g9 72", false, {{0, 0, 1, 90}, {127, 1, 1, 90}, {72, 2, 1, 90}}, 3},
        {"c4:2 d4:1/2 e4:3/2:110", false, {{60, 0, 2, 90}, {62, 2, 0.5, 90}, {64, 2.5, 1.5, 110}}, 4},
        {"c4+e4+g4:4", false, {{60, 0, 4, 90}, {64, 0, 4, 90}, {67, 0, 4, 90}}, 4},
        {"r:2 | c4 r @8 d4", false, {{60, 2, 1, 90}, {62, 8, 1, 90}}, 9},
        {"bass snare+hat tom_high",
         true,
         {{36, 0, 1, 90}, {38, 1, 1, 90}, {42, 1, 1, 90}, {50, 2, 1, 90}},
         3},
        {"  \n c4 \t\n ", false, {{60, 0, 1, 90}}, 1},
    };
    for (const auto& c : cases) {
        NoteParser::Options o;
        // A gate of 1 lets a note sound for its whole step, so the table's lengths can be read
        // straight from the text.
        o.gate = 1;
        o.drums = c.drums;
        NoteParser parser(o);
        std::vector<Score::Note> notes;
        ASSERT_TRUE(parser.parse(c.text, notes)) << c.text << ": " << parser.error().message;
        // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
        ASSERT_EQ(notes.size(), c.notes.size()) << c.text;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].key, c.notes[i].key) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].start, c.notes[i].start) << c.text << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].length, c.notes[i].length) << c.text << " #" << i;
            EXPECT_EQ(notes[i].velocity, c.notes[i].velocity) << c.text << " #" << i;
        }
        EXPECT_DOUBLE_EQ(parser.end(), c.end) << c.text;
    }
}

TEST(NoteParser, AppliesPartSettings) {
    NoteParser::Options o;
    o.length = 0.5;
    o.velocity = 70;
    o.gate = 0.8;
    o.transpose = 12;
    o.start = 4;
    NoteParser parser(o);
    std::vector<Score::Note> notes;
    ASSERT_TRUE(parser.parse("c4 d4:1", notes));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].key, 72);
    EXPECT_DOUBLE_EQ(notes[0].start, 4);
    // The gate shortens the sound: 0.5 * 0.8 = 0.4.
    EXPECT_DOUBLE_EQ(notes[0].length, 0.4);
    EXPECT_EQ(notes[0].velocity, 70);
    // The next step follows the written length, not the gated one: 4 + 0.5 = 4.5, where 4.4 would
    // mean the gate had shifted the beat.
    EXPECT_DOUBLE_EQ(notes[1].start, 4.5);
    // The step's own ":1" replaces the default length of 0.5, and the gate still applies to it.
    EXPECT_DOUBLE_EQ(notes[1].length, 0.8);
    // The step as written stays beside what sounds: the content moves on the written lengths.
    EXPECT_DOUBLE_EQ(notes[0].written, 0.5);
    EXPECT_DOUBLE_EQ(notes[1].written, 1);
}

TEST(NoteParser, NamesTheFaultyStep) {
    // The token is the whole step even when one part of it is wrong, as in "g9+a9", where g9 is
    // key 127 and a9 would be 129. The offset counts characters from the start of the text. The
    // last number is 2^32 + 60, which would pass as key 60 if it were cut to 32 bits.
    const struct {
        const char* text;
        bool drums;
        const char* token;
        std::size_t offset;
    } cases[] = {
        {"c4 h4 d4", false, "h4", 3},
        {"c4 snare", false, "snare", 3},
        {"c10", false, "c10", 0},
        {"c4:0", false, "c4:0", 0},
        {"c4:x", false, "c4:x", 0},
        {"c4:1:200", false, "c4:1:200", 0},
        {"c4:1/0", false, "c4:1/0", 0},
        {"@-1", false, "@-1", 0},
        {"g9+a9", false, "g9+a9", 0},
        {"c4+", false, "c4+", 0},
        {"128", false, "128", 0},
        {"bass zap", true, "zap", 5},
        // Numbers beyond any int are out of range, not overflowed into it.
        {"c4 1e12", false, "1e12", 3},
        {"-1e300", false, "-1e300", 0},
        {"4294967356", false, "4294967356", 0},
    };
    for (const auto& c : cases) {
        NoteParser::Options o;
        o.drums = c.drums;
        NoteParser parser(o);
        std::vector<Score::Note> notes;
        EXPECT_FALSE(parser.parse(c.text, notes)) << c.text;
        EXPECT_EQ(parser.error().token, c.token) << c.text;
        EXPECT_EQ(parser.error().offset, c.offset) << c.text;
        // Only asks that there is a message, so its wording can change freely.
        EXPECT_FALSE(parser.error().message.empty()) << c.text;
    }
}

}  // namespace
}  // namespace tt

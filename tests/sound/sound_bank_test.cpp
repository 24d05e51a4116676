/*
 * Feeds small YAML banks to the sound bank reader and checks both what comes out and how bad input
 * is refused. One text is parsed whole and its scores compared note by note. A table of faulty
 * texts then goes through parse, each entry expecting a SoundError at a given line. The last two
 * tests work in temporary folders named after the process, with FIFOs, links, an oversized bank
 * and real WAV data, because those checks depend on the file system. The path passed to parse
 * matters even when no bank file exists there: relative names resolve against its folder and
 * messages start with it.
 */
#include "platform/sound/sound_bank.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/sound/sound_error.h"

namespace tt {
namespace {

// The bank turns its YAML into named scores and samples; every fault names the file and line.

const char* kBank = R"(soundfont: font.sf3
gain: 0.7
families:
  - {prefix: piano, instrument: piano, keys: "c4 d4 e6", length: 1.5, velocity: 100}
  - {prefix: drum, instrument: drums, keys: "bass snare"}
sounds:
  tune:
    tempo: 90
    parts:
      - {name: melody, instrument: flute, notes: "c5 d5 e5:2"}
      - {name: chords, instrument: guitar, notes: "c4+e4+g4:4", volume: 80, pan: -1}
      - {name: beat, instrument: drums, notes: "bass snare", repeat: 2}
  tune_xylophone: {like: tune, instruments: {melody: xylophone}, without: [beat]}
  tune_start: {like: tune, until: 1.5, seconds: 3}
  ding: {instrument: 14, notes: "c6:1/2"}
  phrases: {instrument: piano, notes: [&a "c4 d4", "e4:2", *a]}
)";

// Checks kBank by hand-computed notes. The references taken below point into the bank's own list
// of sounds, so the bank has to outlive them.
TEST(SoundBank, ReadsFamiliesScoresAndVariants) {
    auto bank = SoundBank::parse(kBank, "/data/sounds/bank.yaml");
    EXPECT_EQ(bank.soundFont(), "/data/sounds/font.sf3");
    EXPECT_FLOAT_EQ(bank.gain(), 0.7f);
    for (const char* name :
         {"piano_c4", "piano_d4", "piano_e6", "drum_bass", "drum_snare", "tune", "tune_xylophone", "ding"})
        EXPECT_TRUE(bank.has(name)) << name;
    // A family makes sounds just for the keys it lists, so a neighbouring key of the same prefix
    // has no name.
    EXPECT_FALSE(bank.has("piano_f4"));

    // A family member is a score like any other: one part holding one note, named by the prefix,
    // an underscore and the key.
    const auto& e6 = bank.sounds()[*bank.find("piano_e6")].score;
    ASSERT_EQ(e6.parts.size(), 1u);
    ASSERT_EQ(e6.parts[0].notes.size(), 1u);
    // With c4 at MIDI key 60, e6 is two octaves and four semitones up: 60 + 24 + 4 = 88.
    EXPECT_EQ(e6.parts[0].notes[0].key, 88);
    EXPECT_EQ(e6.parts[0].notes[0].velocity, 100);
    EXPECT_DOUBLE_EQ(e6.seconds(), 1.5);
    // For drums the key is a percussion name, not a pitch; 38 is the snare in the General MIDI
    // drum map.
    EXPECT_EQ(bank.sounds()[*bank.find("drum_snare")].score.parts[0].notes[0].key, 38);

    const auto& tune = bank.sounds()[*bank.find("tune")].score;
    EXPECT_DOUBLE_EQ(tune.tempo, 90);
    ASSERT_EQ(tune.parts.size(), 3u);
    EXPECT_EQ(tune.parts[1].volume, 80);
    EXPECT_EQ(tune.parts[1].pan, 1);
    EXPECT_EQ(tune.parts[2].notes.size(), 4u);  // repeated twice
    // A note without a length takes one beat, so the first round fills beats 0 and 1, the second
    // starts at 2, and its snare falls on 3.
    EXPECT_DOUBLE_EQ(tune.parts[2].notes[3].start, 3);

    const auto& variant = bank.sounds()[*bank.find("tune_xylophone")].score;
    // Dropping the beat leaves melody and chords in their old order. Just the melody changes its
    // instrument; the chords keep the guitar they had in the sound it is like.
    ASSERT_EQ(variant.parts.size(), 2u);
    EXPECT_EQ(variant.parts[0].instrument, *Instrument::byName("xylophone"));
    EXPECT_EQ(variant.parts[1].instrument, *Instrument::byName("guitar"));
    EXPECT_EQ(variant.parts[0].notes.size(), tune.parts[0].notes.size());

    // The first beat and a half, slowed down to last three seconds: the melody's second note and
    // the chord cut at 1.5, the beat's hits from beat 2 on left out.
    const auto& start = bank.sounds()[*bank.find("tune_start")].score;
    ASSERT_EQ(start.parts.size(), 3u);
    ASSERT_EQ(start.parts[0].notes.size(), 2u);
    // The melody's d5 starts at beat 1 and would end at 2; cut at 1.5 it keeps half a beat. The e5
    // at beat 2 starts after the cut and is gone.
    EXPECT_DOUBLE_EQ(start.parts[0].notes[1].start + start.parts[0].notes[1].length, 1.5);
    EXPECT_EQ(start.parts[2].notes.size(), 2u);
    EXPECT_DOUBLE_EQ(start.parts[1].notes[0].length, 1.5);
    EXPECT_DOUBLE_EQ(start.parts[1].notes[0].written, 1.5);  // a written 4 beats, cut there too
    EXPECT_DOUBLE_EQ(start.seconds(), 3);
    // The tempo follows from the cut length and the wanted seconds: 1.5 beats in 3 s is 1.5 * 60 /
    // 3 = 30, replacing the 90 of the tune.
    EXPECT_DOUBLE_EQ(start.tempo, 30);

    const auto& phrases = bank.sounds()[*bank.find("phrases")].score.parts[0].notes;
    // A list of phrases is played end to end, and the YAML alias *a repeats the first: c4 at 0, d4
    // at 1, e4 from 2 to 4, c4 at 4, d4 at 5. The last note is therefore d4, key 62.
    ASSERT_EQ(phrases.size(), 5u);
    EXPECT_EQ(phrases[4].key, 62);
    EXPECT_DOUBLE_EQ(phrases[4].start, 5);

    // Each instrument is listed once however many sounds use it: piano serves both a family and
    // the phrases, drums both a family and the beat.
    auto instruments = bank.instruments();
    EXPECT_EQ(instruments.size(), 6u);  // piano, drums, flute, guitar, xylophone, tubular bells
}

// 500 lists, each inside the one before, as block lists from line 3 on.
std::string nestedLists(int levels) {
    std::string y = "sounds:\n  a:\n";
    for (int i = 0; i < levels; ++i) y += std::string(4 + 2 * i, ' ') + "-\n";
    return y;
}

TEST(SoundBank, FaultsNameFileAndLine) {
    const struct {
        std::string yaml;
        int line;
        // A piece of the message that must appear somewhere in it; the wording around it is free
        // to change.
        const char* says;
    } cases[] = {
        {"sounds:\n  a: {instrument: pianoo, notes: c4}\n", 2, "unknown instrument 'pianoo'"},
        {"sounds:\n  a:\n    instrument: piano\n    notes: |\n      c4 d4\n      e4 x7 f4\n", 6,
         "'x7' in notes"},
        {"sounds:\n  a: {instrument: piano, notes: c4, volum: 3}\n", 2, "unknown key 'volum'"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n  a: {instrument: piano, notes: d4}\n", 3,
         "defined twice"},
        {"sounds:\n  a: {like: b}\n", 2, "'b' is not a sound"},
        {"sounds:\n  a: {instrument: piano}\n", 2, "needs notes"},
        {"sounds:\n  a: {instrument: piano, notes: c4, velocity: 300}\n", 2, "velocity must be in"},
        {"sounds:\n  a: {instrument: piano, notes: c4, tempo: fast}\n", 2, "tempo must be a number"},
        {"sounds:\n  a: {instrument: piano, notes: \"\"}\n", 2, "has no notes"},
        {"sounds:\n  a: [1, 2\n", 3, ""},
        {"families:\n  - {prefix: p, instrument: piano, keys: \"c4 zz\"}\n", 2, "bad key 'zz'"},
        {"sounds:\n  s: {sample: missing.wav}\n", 2, "missing.wav"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n  b: {like: a, instruments: {lead: flute}}\n", 3,
         "no part 'lead'"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n  b: {like: a, instruments: {'': drums}}\n", 3,
         "drums"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n  b: {like: a, tempo: 90, seconds: 2}\n", 3,
         "not both"},
        {"sounds:\n  a: {instrument: piano, notes: r c4}\n  b: {like: a, until: 1}\n", 3, "no note starts"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n  b: {like: a, seconds: 100}\n", 3, "tempo outside"},
        {"- 1\n", 1, "mapping"},
        {"sounds:\n  a:\n    instrument: piano\n    notes:\n      - c4 d4\n      - e4 q4\n", 6,
         "'q4' in notes"},
        {"sounds:\n  a: {instrument: piano, notes: []}\n", 2, "empty list"},
        {"sounds:\n  a: {instrument: piano, notes: \"c4:120 c4:120\", tempo: 10}\n", 2, "two minutes"},
        // The content's bounds: nesting, nodes, size, notes; files next to the bank only.
        {nestedLists(500), 65, "lists or maps nested deeper than 64 levels"},
        {"sounds:\n  a: {instrument: piano, notes: c4, x: " + std::string(70, '[') + std::string(70, ']') +
             "}\n",
         2, "lists or maps nested deeper than 64 levels"},
        {"sounds: [" +
             [] {
                 std::string s;
                 // One value more than the 200000 allowed, at two bytes each, so the text stays
                 // well below the byte limit and the count is what refuses it.
                 for (int i = 0; i < 200001; ++i) s += "0,";
                 return s;
             }() +
             "]\n",
         1, "more than 200000 lists, maps and values"},
        {"sounds:\n  a: {instrument: piano, notes: c4}\n# " + std::string(1u << 20, 'x') + "\n", 1,
         "the sound bank holds 1048623 bytes, more than 1048576"},
        {"sounds:\n  a: {instrument: piano, repeat: 64, notes: \"" +
             [] {
                 std::string s;
                 // The text itself is short, about 16000 bytes; the repeat makes it too big: 2000
                 // notes * 64 = 128000, above 100000.
                 for (int i = 0; i < 2000; ++i) s += "c4:1/64 ";
                 return s;
             }() +
             "\"}\n",
         2, "holds more than 100000 notes"},
        {"sounds:\n  s: {sample: ../../../../etc/passwd}\n", 2,
         "the sample '../../../../etc/passwd' lies outside the sound bank's folder"},
        {"sounds:\n  s: {sample: /etc/passwd}\n", 2,
         "the sample '/etc/passwd' must be named relative to the sound bank's folder"},
        {"soundfont: ../../usr/share/sounds/sf3/FluidR3Mono_GM.sf3\nsounds: {}\n", 1,
         "the soundfont '../../usr/share/sounds/sf3/FluidR3Mono_GM.sf3' lies outside the sound bank's "
         "folder"},
    };
    for (const auto& c : cases) {
        try {
            SoundBank::parse(c.yaml, "sounds/bank.yaml");
            // Reached only when parse returns normally. The loop goes on after it, so one run
            // reports every entry that fails.
            ADD_FAILURE() << "no fault for:\n" << c.yaml;
        } catch (const SoundError& e) {
            std::string msg = e.what();
            EXPECT_EQ(msg.rfind("sounds/bank.yaml:" + std::to_string(c.line) + ":", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

TEST(SoundBank, MissingFileIsAnError) { EXPECT_THROW(SoundBank::load("/nonexistent/bank.yaml"), SoundError); }

// The bank and the files it names are read only when they are regular files: a FIFO (which would
// wait for ever), a bank of 60 MiB (refused by its size before a byte is read) and a sample linked
// out of the bank's folder are refused with the file, the line and why.
TEST(SoundBank, ReadsOnlyRegularFilesOfItsFolder) {
    namespace fs = std::filesystem;
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    const fs::path top = fs::temp_directory_path() / ("tt_sound_bank_files_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number may have left; mkfifo fails on a name
    // that already exists.
    fs::remove_all(top);
    fs::create_directories(top / "sounds");
    // Placed one level above the bank's folder, as the target for the link made below.
    std::ofstream(top / "secret.wav") << "RIFF";
    ASSERT_EQ(::mkfifo((top / "sounds" / "fifo.yaml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((top / "sounds" / "fifo.wav").c_str(), 0600), 0);
    // The link lies inside the folder and only its target is outside, so checking the name alone
    // would let it through; the check has to follow the link.
    fs::create_symlink(top / "secret.wav", top / "sounds" / "out.wav");
    // Starts with a valid bank, so that the size is the reason for the refusal.
    std::ofstream(top / "sounds" / "huge.yaml") << "sounds: {}\n";
    fs::resize_file(top / "sounds" / "huge.yaml", 60u << 20);  // sparse: nothing is written
    // No file is created at this path. It gives parse the folder for the samples and the name for
    // the messages.
    const std::string bank = (top / "sounds" / "bank.yaml").string();
    const struct {
        std::string yamlOrFile;  // the bank's text, or the file to load
        // True reads the bank from disk through SoundBank::load; false hands the text to parse, so
        // that only the sample's file is in question.
        bool load;
        std::string says;
    } cases[] = {
        {(top / "sounds" / "fifo.yaml").string(), true,
         (top / "sounds" / "fifo.yaml").string() +
             ":1: cannot read the sound bank: not a regular file (a FIFO)"},
        {(top / "sounds" / "huge.yaml").string(), true,
         (top / "sounds" / "huge.yaml").string() +
             ":1: the sound bank holds 62914560 bytes, more than 1048576"},
        {"sounds:\n  s: {sample: fifo.wav}\n", false,
         bank + ":2: the sample 'fifo.wav' is not a regular file (a FIFO)"},
        {"sounds:\n  s: {sample: out.wav}\n", false,
         bank + ":2: the sample 'out.wav' lies outside the sound bank's folder"},
    };
    for (const auto& c : cases) {
        try {
            if (c.load)
                SoundBank::load(c.yamlOrFile);
            else
                SoundBank::parse(c.yamlOrFile, bank);
            ADD_FAILURE() << "no fault for " << c.yamlOrFile;
        } catch (const SoundError& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
    fs::remove_all(top);
}

TEST(SoundBank, ReadsSampleFilesAndRejectsBrokenOnes) {
    auto dir = std::filesystem::temp_directory_path() / ("tt_sound_bank_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open((dir / "beep.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        // A tenth of a second at 22050 frames a second; with one channel, samples and frames are
        // the same number.
        std::vector<float> tone(2205);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(2 * M_PI * 1000 * i / 22050.0);
        sf_writef_float(f, tone.data(), static_cast<sf_count_t>(tone.size()));
        // Closing completes the WAV file on disk, so it has to come before the parse below reads
        // it.
        sf_close(f);
    }
    {
        std::FILE* f = std::fopen((dir / "broken.wav").c_str(), "wb");
        std::fputs("RIFF\x10\0\0\0WAVEjunk", f);
        std::fclose(f);
    }
    auto bank =
        SoundBank::parse("sounds:\n  beep: {sample: beep.wav, gain: 0.5}\n", (dir / "bank.yaml").string());
    const auto& beep = bank.sounds()[*bank.find("beep")];
    // Stops the test if no sample was loaded, since the lines below reach through it.
    ASSERT_TRUE(beep.sample);
    EXPECT_EQ(beep.sample->rate(), 22050);
    EXPECT_EQ(beep.sample->frames(), 2205u);
    EXPECT_FLOAT_EQ(beep.gain, 0.5f);
    // The result is interleaved stereo, hence the division by 2. Doubling the rate puts the last
    // input frame, 2204, at output frame 4408, and frames 0 to 4408 make 4409, not 4410.
    EXPECT_EQ(beep.sample->resampled(44100).size() / 2, 4409u);

    try {
        SoundBank::parse("sounds:\n  b: {sample: broken.wav}\n", (dir / "bank.yaml").string());
        ADD_FAILURE() << "a broken sample file loaded";
    } catch (const SoundError& e) {
        std::string msg = e.what();
        // Looked for anywhere in the message, because the temporary folder's path stands before
        // the bank's name.
        EXPECT_NE(msg.find("bank.yaml:2:"), std::string::npos) << msg;
        EXPECT_NE(msg.find("broken.wav"), std::string::npos) << msg;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tt

// The SoundFont the build trims to what the app's bank plays sounds, on every key of every
// instrument the bank plays, as the SoundFont it was trimmed from: the same zones, the same samples
// once decoded, the same loops (a held note runs through its loop).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/sound/sound_bank.h"
#include "platform/sound/soundfont_trim.h"
#include "platform/sound/synthesizer.h"

namespace tt {
namespace {

const std::string kAssets = std::string(TT_BUILD_DIR) + "/assets";

// Returns only the held note, rendered block by block with a shorter last block if needed. The cut
// and the discarded tail keep one key's sound out of the next key's recording, since the same
// synthesizer plays them all.
std::vector<float> play(Synthesizer& synth, int channel, int key, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    synth.noteOn(channel, key, 100);
    for (int at = 0; at < frames; at += Synthesizer::kBlock)
        synth.render(out.data() + 2 * at, std::min(Synthesizer::kBlock, frames - at));
    synth.cut(channel);
    std::vector<float> tail(2 * Synthesizer::kBlock * 64);
    synth.render(tail.data(), Synthesizer::kBlock * 64);  // the cut note gone
    return out;
}

// Averages over the samples of both channels together; the vector must not be empty, as the sum is
// divided by its size.
double rms(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    return std::sqrt(sum / static_cast<double>(v.size()));
}

// Plays each key on a synthesizer for either font and subtracts the two recordings sample by
// sample, so a difference in pitch, timing or loop shows up as well as one in loudness.
TEST(TrimmedSoundFont, EveryKeyTheBankPlaysSoundsAsFromTheSource) {
    const SoundBank bank = SoundBank::load(kAssets + "/sounds/bank.yaml");
    const std::string trimmed = kAssets + "/compiled/instruments.sf2";
    ASSERT_TRUE(std::filesystem::exists(trimmed));
    // The trimmed file may be larger than its source, but must stay under twice its size.
    EXPECT_LT(std::filesystem::file_size(trimmed), std::filesystem::file_size(bank.soundFont()) * 2);
    // Keys are gathered by bank and program, so sounds that share an instrument add to one entry.
    InstrumentKeys keys;
    for (const auto& s : bank.sounds())
        for (const auto& p : s.score.parts)
            for (const auto& n : p.notes) keys[{p.instrument.bank, p.instrument.program}].insert(n.key);

    // Both synthesizers get the same rate, gain and instrument list; the comparison needs this, as
    // it pairs their pools by position.
    const auto instruments = bank.instruments();
    Synthesizer source(bank.soundFont(), 48000, 1.0f, instruments);
    Synthesizer trim(trimmed, 48000, 1.0f, instruments);
    source.prepare();
    trim.prepare();
    int compared = 0;
    for (const auto& pool : source.pools()) {
        const int channel = pool.first;
        const auto& played = keys.at({pool.instrument.bank, pool.instrument.program});
        bool first = true;
        for (const int key : played) {
            // The first key of each instrument held for 3 s, through its loop; the others briefly.
            const int frames = first ? 3 * 48000 : 12000;
            first = false;
            const auto a = play(source, channel, key, frames);
            // The pool's offset within source.pools() picks the pool at the same position in the
            // trimmed synthesizer, whose own channel number is then used.
            const auto b =
                play(trim, trim.pools()[static_cast<std::size_t>(&pool - source.pools().data())].first, key,
                     frames);
            std::vector<float> diff(a.size());
            for (std::size_t i = 0; i < a.size(); ++i) diff[i] = a[i] - b[i];
            const double level = rms(a);
            // Two silent recordings would pass the difference check below, so the source must be
            // heard first.
            EXPECT_GT(level, 1e-4) << "bank " << pool.instrument.bank << " program "
                                   << pool.instrument.program << " key " << key
                                   << " is silent from the source";
            // The difference may reach a thousandth of the note's level plus a tiny floor: a level
            // of 0.05 allows 0.0000501.
            EXPECT_LT(rms(diff), 1e-3 * level + 1e-7) << "bank " << pool.instrument.bank << " program "
                                                      << pool.instrument.program << " key " << key;
            ++compared;
        }
    }
    // Guards against a pass in which the loops found nothing to compare.
    EXPECT_GT(compared, 0);
}

// Tries a preset the font lacks (bank 0, program 200), then a YAML file in place of a font. Each
// refusal must give its reason in why, and neither may leave a target file behind.
TEST(TrimmedSoundFont, AFontThatLacksAPresetOrIsNoSoundFontIsRefused) {
    const SoundBank bank = SoundBank::load(kAssets + "/sounds/bank.yaml");
    const std::string target = (std::filesystem::temp_directory_path() / "tt_trim_test.sf2").string();
    std::string why;
    EXPECT_FALSE(trimSoundFont(bank.soundFont(), {{{0, 200}, {60}}}, target, why));
    EXPECT_NE(why.find("no preset for bank 0 program 200"), std::string::npos) << why;
    EXPECT_FALSE(trimSoundFont(kAssets + "/sounds/bank.yaml", {{{0, 0}, {60}}}, target, why));
    EXPECT_NE(why.find("not a SoundFont"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace tt

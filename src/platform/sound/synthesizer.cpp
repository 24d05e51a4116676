/*
 * Plays MIDI notes from a SoundFont through FluidSynth, on channels divided among the instruments.
 * The constructor loads the font, checks that it has a preset for each instrument and gives each a
 * run of consecutive channels; prepare then loads and selects those presets and plays them
 * unheard. After that, callers find a pool with poolOf, send notes and controllers to its channel
 * numbers and fetch the audio with render. All of it goes through one m_synth, created without
 * FluidSynth's own locking, so calls to it must not overlap.
 */
#include "platform/sound/synthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>

#include "platform/sound/fluid_log.h"
#include "platform/sound/sound_error.h"

namespace tt {

namespace {

constexpr int kChannels = 256;  // the most the synthesizer allows
constexpr int kMaxPerInstrument = 16;

}  // namespace

Synthesizer::Synthesizer(const std::string& soundFont, int sampleRate, float gain,
                         const std::vector<Instrument>& instruments) {
    FluidLog::install();
    if (!std::filesystem::is_regular_file(soundFont)) throw SoundError(soundFont + ": SoundFont not found");
    // Guarantees that the division below leaves at least one channel for each instrument.
    if (instruments.size() > static_cast<std::size_t>(kChannels))
        throw SoundError(soundFont + ": too many instruments for the synthesizer's channels");

    // The destructor does not run when a constructor throws, so each failure below frees by hand
    // what exists by then.
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(m_settings, "synth.midi-channels", kChannels);
    fluid_settings_setint(m_settings, "synth.polyphony", 256);
    // Samples are loaded when a preset is pinned or selected, which moves that cost from here to
    // prepare.
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(m_settings, "synth.lock-memory", 0);
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    // Dry sound: an effect tail would outlive a stop of all sounds.
    fluid_settings_setint(m_settings, "synth.reverb.active", 0);
    fluid_settings_setint(m_settings, "synth.chorus.active", 0);
    fluid_settings_setnum(m_settings, "synth.gain", gain);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth) {
        delete_fluid_settings(m_settings);
        throw SoundError(soundFont + ": cannot create the synthesizer");
    }
    m_font = fluid_synth_sfload(m_synth, soundFont.c_str(), 0);
    fluid_sfont_t* font = m_font >= 0 ? fluid_synth_get_sfont_by_id(m_synth, m_font) : nullptr;
    if (!font) {
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
        throw SoundError(soundFont + ": not a readable SoundFont");
    }
    // prepare ignores the results of its selections, so a missing preset has to be caught here.
    for (const auto& i : instruments) {
        if (!fluid_sfont_get_preset(font, i.bank, i.program)) {
            delete_fluid_synth(m_synth);
            delete_fluid_settings(m_settings);
            throw SoundError(soundFont + ": has no preset for bank " + std::to_string(i.bank) + " program " +
                             std::to_string(i.program));
        }
    }

    // Equal shares, capped: 3 instruments would get 85 channels each but take 16; 20 instruments
    // get 256 / 20 = 12. No instruments means no division by zero.
    const int per = instruments.empty()
                        ? 0
                        : std::min<int>(kMaxPerInstrument, kChannels / static_cast<int>(instruments.size()));
    int next = 0;
    for (const auto& i : instruments) {
        m_pools.push_back({i, next, per});
        next += per;
    }
}

Synthesizer::~Synthesizer() {
    // The synthesizer uses the settings, so it goes first.
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
}

void Synthesizer::prepare() {
    for (const auto& pool : m_pools) {
        // Pinning keeps the samples in memory whatever the channels select later.
        fluid_synth_pin_preset(m_synth, m_font, pool.instrument.bank, pool.instrument.program);
        for (int c = pool.first; c < pool.first + pool.count; ++c) {
            // FluidSynth takes channel 9 for drums by default, so the type is set explicitly on
            // each channel.
            fluid_synth_set_channel_type(m_synth, c,
                                         pool.instrument.drums() ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
            fluid_synth_program_select(m_synth, c, m_font, pool.instrument.bank, pool.instrument.program);
        }
    }
    warmUp();
}

// Plays every instrument once, unheard, before the first sound: the memory and code of its voices
// are then in place, so that the first press the audio thread renders finds nothing to fault in.
void Synthesizer::warmUp() {
    constexpr int kFrames = 4 * kBlock;
    std::vector<float> scratch(2 * kFrames);
    for (const auto& pool : m_pools) {
        if (pool.count == 0) continue;
        for (const int key : {36, 38, 42, 49, 54, 60, 72}) fluid_synth_noteon(m_synth, pool.first, key, 100);
        for (int i = 0; i < 8; ++i) render(scratch.data(), kFrames);
        fluid_synth_all_sounds_off(m_synth, pool.first);
        render(scratch.data(), kFrames);
    }
}

// The result is an index into pools(), not a channel number.
int Synthesizer::poolOf(const Instrument& instrument) const {
    for (std::size_t i = 0; i < m_pools.size(); ++i)
        if (m_pools[i].instrument == instrument) return static_cast<int>(i);
    return -1;
}

void Synthesizer::noteOn(int channel, int key, int velocity) {
    fluid_synth_noteon(m_synth, channel, key, velocity);
}

void Synthesizer::noteOff(int channel, int key) { fluid_synth_noteoff(m_synth, channel, key); }

void Synthesizer::controller(int channel, int number, int value) {
    fluid_synth_cc(m_synth, channel, number, value);
}

void Synthesizer::cut(int channel) { fluid_synth_all_sounds_off(m_synth, channel); }

// Released notes still play out their release phase, which cut skips, so activeVoices may stay
// above zero for a while.
void Synthesizer::release(int channel) { fluid_synth_all_notes_off(m_synth, channel); }

void Synthesizer::render(float* stereo, int frames) {
    // Both outputs share one buffer: frame n has its left sample at stereo[2n] and its right at
    // stereo[2n + 1].
    fluid_synth_write_float(m_synth, frames, stereo, 0, 2, stereo, 1, 2);
}

int Synthesizer::activeVoices() const { return fluid_synth_get_active_voice_count(m_synth); }

}  // namespace tt

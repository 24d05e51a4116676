#pragma once

#include <string>
#include <vector>

#include "platform/sound/instrument.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tt {

// The General MIDI synthesizer. Each instrument the bank uses gets a pool of MIDI channels with
// its preset selected once, so that playing never changes programs or loads samples.
class Synthesizer {
public:
    struct Pool {
        Instrument instrument;
        int first = 0;  // channel
        int count = 0;
    };

    // Reads the SoundFont's list of presets, not its samples. Throws SoundError when the file
    // cannot be read or lacks an instrument.
    Synthesizer(const std::string& soundFont, int sampleRate, float gain,
                const std::vector<Instrument>& instruments);
    ~Synthesizer();
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // Decodes the samples of the instruments and selects them on their channels. Slow (tens of
    // milliseconds per instrument); before the first render, never on the audio thread.
    void prepare();

    const std::vector<Pool>& pools() const { return m_pools; }
    int poolOf(const Instrument& instrument) const;  // -1 when not in the pools

    // Audio thread only, once prepared.
    void noteOn(int channel, int key, int velocity);
    void noteOff(int channel, int key);
    void controller(int channel, int number, int value);
    void cut(int channel);                   // every voice of the channel ends at once
    void release(int channel);               // every note of the channel is released
    void render(float* stereo, int frames);  // overwrites frames of interleaved stereo
    int activeVoices() const;

    static constexpr int kBlock = 64;  // frames the synthesizer renders at a time; events apply per block

private:
    void warmUp();

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    int m_font = -1;
    std::vector<Pool> m_pools;
};

}  // namespace tt

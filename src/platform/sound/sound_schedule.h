#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/sound_bank.h"

namespace tt {

class Synthesizer;

// One sound of the bank made ready for the mixer at the output rate: its notes as note-on and
// note-off events in frames from its start, or its sample frames.
struct SoundSchedule {
    struct Event {
        std::uint32_t frame = 0;
        std::uint8_t part = 0;
        std::uint8_t key = 0;
        std::uint8_t velocity = 0;  // 0: note off
    };
    struct Part {
        int pool = 0;
        int volume = 100;
        int pan = 64;
    };

    std::vector<Event> events;  // by frame; at equal frames note-offs come first
    std::vector<Part> parts;
    std::vector<float> sample;  // interleaved stereo
    float gain = 1;

    static SoundSchedule of(const SoundBank::Sound& sound, const Synthesizer& synth, int rate);
};

}  // namespace tt

#pragma once

#include <string>
#include <vector>

#include "platform/sound/instrument.h"

namespace tt {

// A short piece for the synthesizer. Times are in beats at the score's tempo.
struct Score {
    struct Note {
        int key = 60;       // MIDI key, 60 = c4
        double start = 0;   // beats from the start of the score
        double length = 1;  // sounding length, beats
        int velocity = 90;  // 1..127
        double written = 1;  // its step as written, beats (length is what sounds: written x gate)
        bool operator==(const Note&) const = default;
    };
    struct Part {
        std::string name;
        Instrument instrument;
        int volume = 100;  // MIDI channel volume 0..127
        int pan = 64;      // 0 left .. 64 centre .. 127 right
        std::vector<Note> notes;
        bool operator==(const Part&) const = default;
    };

    double tempo = 120;  // beats per minute
    std::vector<Part> parts;

    double seconds() const;  // until the last note ends
};

}  // namespace tt

#pragma once

#include <optional>
#include <string_view>

namespace tt {

// A preset of the General MIDI SoundFont: bank 0 programs, or the drum kit (bank 128).
struct Instrument {
    int bank = 0;
    int program = 0;

    bool drums() const { return bank == 128; }
    bool operator==(const Instrument&) const = default;

    // "piano", "xylophone", "drums", ... or a program number "0".."127".
    static std::optional<Instrument> byName(std::string_view name);
    // Drum kit keys by name ("bass", "snare", "tom_high", ...).
    static std::optional<int> drumKey(std::string_view name);
    // The first name of a drum kit key ("cymbal" for 49, which "crash" names too); empty if none.
    static std::string_view drumName(int key);
};

}  // namespace tt

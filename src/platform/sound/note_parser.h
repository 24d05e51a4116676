#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/score.h"

namespace tt {

// Reads a part's notes written as steps separated by spaces:
//   c4  c#4  bb3  60  snare     a pitch: note name (c4 = key 60), MIDI key, or drum name on drums
//   c4+e4+g4                    a chord
//   c4:2  c4:1/2  c4:1/2:110    length in beats (default: the part's), then velocity
//   r  r:2                      a rest
//   @8                          the next step starts at beat 8 of the part
//   |                           a bar line, for reading only
// Each step starts where the previous one ended; a note sounds for its length times the gate.
class NoteParser {
public:
    struct Options {
        double length = 1;  // beats
        int velocity = 90;
        double gate = 0.9;  // fraction of the step that sounds
        bool drums = false;
        int transpose = 0;  // semitones, not applied to drums
        double start = 0;   // beats added to every note
    };
    struct Error {
        std::size_t offset = 0;  // in the text
        std::string token;
        std::string message;
    };

    explicit NoteParser(Options options) : m_options(options) {}

    // "2", "0.5" or "3/2"
    static std::optional<double> beats(std::string_view text);

    // Appends the notes to out; false with error() set on a fault.
    bool parse(std::string_view text, std::vector<Score::Note>& out);
    double end() const { return m_cursor; }  // beat after the last step, without the start offset
    const Error& error() const { return m_error; }

private:
    bool step(std::string_view token, std::size_t offset, std::vector<Score::Note>& out);
    bool fail(std::string_view token, std::size_t offset, std::string message);

    Options m_options;
    double m_cursor = 0;
    Error m_error;
};

}  // namespace tt

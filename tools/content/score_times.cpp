// tt_score_times BANK OUT: writes the notes of every score of the sound bank, as the app's own
// reader and note parser read them, to OUT for the content generator (tools/content/scores.py),
// which moves the instruments and ends the players on them. One line a sound, then one a note:
//
//   sound NAME TEMPO SECONDS       tempo in beats a minute; seconds until its last note ends
//   note PART START KEY WRITTEN    part name (- for none); start and written length in beats;
//                                  the MIDI key, or on drums the key's drum name
//
// OUT is rewritten only when its text changes. A fault of the bank is its message, exit 1.
#include <array>
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_error.h"

namespace {

// The shortest text that reads back as the same double.
std::string number(double v) {
    std::array<char, 32> text{};
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
    return std::string(text.data(), end);
}

std::string notesOf(const tt::SoundBank& bank) {
    std::ostringstream out;
    out << "# The notes of the sound bank's scores, written by the build (tools/content/score_times.cpp).\n";
    for (const tt::SoundBank::Sound& s : bank.sounds()) {
        if (s.sample) continue;
        out << "sound " << s.name << ' ' << number(s.score.tempo) << ' ' << number(s.score.seconds()) << '\n';
        for (const tt::Score::Part& p : s.score.parts) {
            for (const tt::Score::Note& n : p.notes) {
                const std::string_view drum = p.instrument.drums() ? tt::Instrument::drumName(n.key) : "";
                out << "note " << (p.name.empty() ? "-" : p.name) << ' ' << number(n.start) << ' '
                    << (drum.empty() ? std::to_string(n.key) : std::string(drum)) << ' ' << number(n.written)
                    << '\n';
            }
        }
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tt_score_times BANK OUT\n";
        return 2;
    }
    std::string text;
    try {
        text = notesOf(tt::SoundBank::load(argv[1]));
    } catch (const tt::SoundError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    std::ifstream old(argv[2], std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), {}) == text) return 0;
    old.close();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}

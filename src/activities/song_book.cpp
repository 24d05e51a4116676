/*
 * Turns note names into MIDI keys, fits a tune onto the keys a keyboard has, and tracks a player's
 * progress through the fitted steps. A step's key is a position in the list given to fitTune, and
 * FollowedSong::press compares against that same numbering.
 */
#include "activities/song_book.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tt {

std::optional<int> midiKeyOf(const std::string& noteName) {
    // Semitones above the c of the same octave.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (noteName.size() < 2 || noteName.size() > 4) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(noteName[0])));
    if (letter < 'a' || letter > 'g') return std::nullopt;
    int key = kSteps[letter - 'a'];
    std::size_t at = 1;
    if (noteName[at] == '#' || noteName[at] == 's') {
        ++key;
        ++at;
    } else if (noteName[at] == 'b' && at + 1 < noteName.size()) {
        --key;
        ++at;
    }
    if (at + 1 != noteName.size() || !std::isdigit(static_cast<unsigned char>(noteName[at])))
        return std::nullopt;
    // "c4" gives 12 * 5 + 0 = 60 and "bb3" gives 12 * 4 + 10 = 58.
    return 12 * (noteName[at] - '0' + 1) + key;
}

std::vector<SongStep> fitTune(const std::vector<ScoreNote>& tune, const std::vector<int>& keys) {
    if (tune.empty()) return {};
    std::vector<int> shifts;
    for (int d = -24; d <= 24; ++d) shifts.push_back(d);
    // The order of trial becomes 0, 12, -12, 24, -24, 1, -1, 2, -2 and so on; the first shift that
    // fits every note wins.
    std::stable_sort(shifts.begin(), shifts.end(), [](int a, int b) {
        const bool octaveA = a % 12 == 0, octaveB = b % 12 == 0;
        if (octaveA != octaveB) return octaveA;
        if (std::abs(a) != std::abs(b)) return std::abs(a) < std::abs(b);
        return a > b;
    });
    for (int d : shifts) {
        std::vector<SongStep> steps;
        for (const ScoreNote& n : tune) {
            auto it = std::find(keys.begin(), keys.end(), n.key + d);
            if (it == keys.end()) break;
            steps.push_back({static_cast<int>(it - keys.begin()), n.start});
        }
        if (steps.size() == tune.size()) return steps;
    }
    return {};
}

FollowedSong::Answer FollowedSong::press(int key, std::int64_t now, std::int64_t chordFrames) {
    if (m_next >= m_steps.size()) return Answer::Done;
    if (key == m_steps[m_next].key) {
        m_lastRight = now;
        ++m_next;
        return m_next == m_steps.size() ? Answer::Done : Answer::Next;
    }
    // m_lastRight is -1 until a first right press, so an early wrong key cannot pass as part of a
    // chord.
    if (m_lastRight >= 0 && now - m_lastRight <= chordFrames) return Answer::InChord;
    return Answer::Wrong;
}

}  // namespace tt

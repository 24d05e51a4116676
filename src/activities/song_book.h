#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_port.h"

namespace tt {

// The MIDI key of a note name as the sound bank writes it at the end of a key's sound ("c4",
// "f#5", "bb3"); none for anything else.
std::optional<int> midiKeyOf(const std::string& noteName);

// One note of a tune on a keyboard: the key (0-based, among the keyboard's keys) and its start in
// seconds from the tune's start.
struct SongStep {
    int key = 0;
    double start = 0;
};

// A tune moved onto a keyboard whose keys sound `keys` (MIDI keys, in the keyboard's order): by no
// interval when every note has its key, else by the nearest whole octaves, else by the nearest other
// interval (the higher first), of up to two octaves. Empty when no such interval fits every note, or
// the tune has none.
std::vector<SongStep> fitTune(const std::vector<ScoreNote>& tune, const std::vector<int>& keys);

// A tune the child follows key by key: the lit key waits, however long, for a press. A press of
// the lit key lights the next; a press of another key is wrong (the lit key pulses), unless it
// comes with the lit key, within a chord's moment of it.
class FollowedSong {
public:
    enum class Answer { Next, Wrong, InChord, Done };
    explicit FollowedSong(std::vector<SongStep> steps) : m_steps(std::move(steps)) {}

    Answer press(int key, std::int64_t now, std::int64_t chordFrames);
    // The key to play next, or -1 once the song is done.
    int litKey() const { return m_next < m_steps.size() ? m_steps[m_next].key : -1; }
    std::size_t next() const { return m_next; }  // the notes played so far
    const std::vector<SongStep>& steps() const { return m_steps; }

private:
    std::vector<SongStep> m_steps;
    std::size_t m_next = 0;
    std::int64_t m_lastRight = -1;  // when the lit key was last pressed
};

}  // namespace tt

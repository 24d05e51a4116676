#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"

namespace tt {

class Button;
class Clip;
class SoundPort;

// What the child played on one page: each note's voice (a key or a pad of the page) and its time,
// in frames of the sound clock from the moment record was pressed.
class TapeRecording {
public:
    struct Note {
        std::int64_t offset = 0;
        int voice = 0;
    };
    static constexpr double kLimitSeconds = 60;
    static constexpr std::size_t kMaxNotes = 2000;  // more than ten fingers play in a minute

    // Starts a new recording at `now`, forgetting the old one.
    void start(std::int64_t now, int rate);
    // Keeps a note played at `now`; false (and nothing kept) once the minute or the room is used up.
    bool add(std::int64_t now, int voice);
    bool fullAt(std::int64_t now) const;
    const std::vector<Note>& notes() const { return m_notes; }

private:
    std::int64_t m_start = 0;
    std::int64_t m_limit = 0;
    std::vector<Note> m_notes;
};

// The record and play buttons of a keyboard or pad page (the clip `tape`): rests on frame 1, loops
// its frames labelled "recording" while it records and "playing" while it plays back; the
// recorder of the play section drives it.
class TapeRecorderClip : public Behaviour {
public:
    explicit TapeRecorderClip(Clip& self);
    static constexpr const char* RecordLabel = "recording";
    static constexpr const char* PlayLabel = "playing";
};

// The recorder of the play section: on every page that places a `tape`, record (its button `rec`)
// keeps every note the child plays on the page's keyboards and pads, from every finger, for up to a
// minute or until record is pressed again; play (`play`) sounds it back in the same voices at the
// recorded times, asked ahead of the sound clock so that the timing does not depend on the frame
// rate, with the keys going down and the pads playing on each note. A second press of play, or any
// note the child plays, stops a playback; record is refused while one runs. Each page keeps its own
// recording until the app quits. The tape's fields show the state: recording, playing, notes.
class TapeRecorder : public RootActivity {
public:
    static constexpr double kLeadSeconds = 0.08;  // from the press of play to the first note
    static constexpr double kAheadSeconds = 0.5;  // how far ahead of the clock notes are asked
    static constexpr double kHoldSeconds = 0.18;  // a played-back key stays down this long
    static constexpr const char* TapeName = "tape";

    explicit TapeRecorder(Clip& root);
    void setUpPage(int page) override;

private:
    enum class Mode { Idle, Recording, Playing };
    struct Voice {
        std::string instrument;  // the root's child
        std::string key;         // the key button of a keyboard; empty for a pad (its clip plays)
        std::vector<std::string> sounds;
    };

    void findVoices();
    void onRecord();
    void onPlay();
    void onPlayed(int voice);
    void step();  // while the tape runs: the limit, the next notes asked ahead, keys down and up
    void startPlayback();
    void stopPlayback(bool cancelAhead);
    void stopRecording();
    void show(Mode mode);
    void showVoice(int voice);
    Button* keyOf(const Voice& v) const;
    Clip* tape() const;
    SoundPort* sound() const;
    std::int64_t now() const;
    std::int64_t frames(double seconds) const;

    int m_page = 0;
    Mode m_mode = Mode::Idle;
    std::vector<Voice> m_voices;
    std::map<int, TapeRecording> m_tapes;  // by page
    // Playback: the clock frame that the recording's start falls on, the next note to ask for and
    // to show, the keys down.
    std::int64_t m_base = 0;
    std::size_t m_asked = 0, m_shown = 0;
    std::map<int, std::int64_t> m_down;  // voice -> when its key goes up
};

void registerTapeRecorder(BehaviourRegistry& registry);

}  // namespace tt

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/song_book.h"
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

// The recorder and song book of the play section. On every page that places a `tape`, record (its
// button `rec`) keeps every note the child plays on the page's keyboards and pads, from every
// finger, for up to a minute or until record is pressed again; play (`play`) sounds it back in the
// same voices at the recorded times, asked ahead of the sound clock so that the timing does not
// depend on the frame rate, with the keys going down and the pads playing on each note. A second
// press of play, or any note the child plays, stops a playback. Each page keeps its own recording
// until the app quits. The tape's fields show the state: recording, playing, notes.
//
// On a page that also places a song book (`book`, its shelf `shelf`, the lamp `lamp` and the show
// `hooray`), the book opens the shelf of songs; a song chosen there (its card is named after its
// sound) is moved onto the keyboard's keys and followed: the lamp stands on the key to play next and
// waits for it however long; another key sounds as always and the lamp pulses once, unless it came
// with the lit key in one chord. With the ear (`listen`) lit, the keyboard plays the song once
// first. At its end the show plays, then the keyboard plays the whole tune in its rhythm. The book
// again, or leaving the page, ends the song; record and play are refused while one runs. The lamp's
// fields show it: lit (the key to play, from 1; 0 for none), step and steps.
class TapeRecorder : public RootActivity {
public:
    static constexpr double kLeadSeconds = 0.08;   // from the press of play to the first note
    static constexpr double kAheadSeconds = 0.5;   // how far ahead of the clock notes are asked
    static constexpr double kHoldSeconds = 0.18;   // a played-back key stays down this long
    static constexpr double kChordSeconds = 0.12;  // keys pressed within this are one chord
    static constexpr double kShowSeconds = 2.6;    // the success show, before the tune plays back
    static constexpr const char* TapeName = "tape";
    static constexpr int RestAfter =
        96;  // ticks untouched before the lamp's hand or the recording's pulse rests: 4 s
    static constexpr const char* TunePart = "melody";  // the part of a song the lights follow

    explicit TapeRecorder(Clip& root);
    void setUpPage(int page) override;

private:
    enum class Mode { Idle, Recording, Playing, Listening, Following, Showing, Replaying };
    struct Voice {
        std::string instrument;  // the root's child
        std::string key;         // the key button of a keyboard; empty for a pad (its clip plays)
        std::vector<std::string> sounds;
    };

    void findVoices();
    void setUpSongBook();
    void onRecord();
    void onPlay();
    void onPlayed(int voice);
    void onBook();
    void chooseSong(const std::string& sound);
    void step();  // while a tape or a lamp runs: the limit, the next notes asked ahead, keys down and up
    void startPlayback(std::vector<TapeRecording::Note> notes, Mode mode);
    void stopPlayback(bool cancelAhead);
    void playbackEnded();
    void stopRecording();
    void startFollowing();
    void endSong();
    void lightKey();
    bool inSong() const;
    void show(Mode mode);
    void showVoice(int voice);
    void loopRuns(Clip& clip, const std::vector<std::pair<int, int>>& runs);  // (last frame, back to)
    Button* keyOf(const Voice& v) const;
    Clip* tape() const;
    SoundPort* sound() const;
    std::int64_t now() const;
    std::int64_t frames(double seconds) const;

    int m_page = 0;
    Mode m_mode = Mode::Idle;
    std::vector<Voice> m_voices;
    std::map<int, TapeRecording> m_tapes;  // by page
    // Playback: what plays, the clock frame that its start falls on, the next note to ask for and
    // to show, the keys down.
    std::vector<TapeRecording::Note> m_playback;
    std::int64_t m_base = 0;
    std::size_t m_asked = 0, m_shown = 0;
    std::map<int, std::int64_t> m_down;  // voice -> when its key goes up
    // The song book: the keyboard's first voice and its keys' notes, the song followed, its tune as
    // notes to play back, and when the show ends.
    int m_firstKey = -1;
    int m_lampBounce = 0;     // the first frame of the lamp's bouncing hand
    int m_tapeRecording = 0;  // the first frame of the tape's recording pulse
    std::vector<int> m_keyNotes;
    std::vector<SongStep> m_song;
    std::optional<FollowedSong> m_followed;
    std::vector<TapeRecording::Note> m_tune;
    std::int64_t m_showEnd = 0;
};

void registerTapeRecorder(BehaviourRegistry& registry);

}  // namespace tt

/*
 * Runs a tape recorder and a song book on the pages of the play section. setUpPage lists the
 * page's keys and pads as voices, and recordings, playbacks and songs refer to a voice by its
 * index in that list. Presses move a single mode, and show brings the tape and lamp clips into
 * line with it. The frame actions of whichever clip is running call step, which asks for sounds
 * ahead on the sound clock, moves the keys on screen and ends what is over.
 */
#include "activities/tape_recorder.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "activities/instrument_keyboard.h"
#include "platform/display/button.h"
#include "platform/display/clip.h"
#include "platform/display/geometry.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace tt {

namespace {

constexpr const char* PlaySection = "Scene 4";
// The pads of the play section, by instance name: each sounds what its frame 2 holds and plays
// from there. The keyboards are found by their behaviour.
constexpr const char* kPads[] = {"bigDrum", "tambourine", "kit", "snare", "cymbal"};
constexpr int PadFrame = 2;

}  // namespace

void TapeRecording::start(std::int64_t now, int rate) {
    m_start = now;
    // The limit is held in frames of the sound clock, the unit of the times passed to fullAt and
    // add.
    m_limit = static_cast<std::int64_t>(kLimitSeconds * rate);
    m_notes.clear();
}

bool TapeRecording::fullAt(std::int64_t now) const {
    // Reaching the limit exactly already counts as full.
    return now - m_start >= m_limit || m_notes.size() >= kMaxNotes;
}

bool TapeRecording::add(std::int64_t now, int voice) {
    if (fullAt(now)) return false;
    // A clock reading from before the start is stored as offset 0, so offsets are never negative.
    m_notes.push_back({std::max<std::int64_t>(0, now - m_start), voice});
    return true;
}

TapeRecorderClip::TapeRecorderClip(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] { this->self().stop(); });
}

TapeRecorder::TapeRecorder(Clip& root) : RootActivity(root) {}

SoundPort* TapeRecorder::sound() const { return services().sound; }

// Without a sound port the clock stands at 0.
std::int64_t TapeRecorder::now() const { return sound() ? sound()->clockFrames() : 0; }

// Converts to sound frames, not animation frames, dropping any fraction: half a second at 48000 is
// 24000.
std::int64_t TapeRecorder::frames(double seconds) const {
    return static_cast<std::int64_t>(seconds * (sound() ? sound()->sampleRate() : 48000));
}

Clip* TapeRecorder::tape() const { return root().childClip(TapeName); }

void TapeRecorder::setUpPage(int page) {
    // Whatever ran on the page before ends with it: a recording keeps what it has, a playback's
    // sounds went with the jump (every jump away stops all sounds), a song is over.
    if (!m_playback.empty() || m_mode == Mode::Playing) stopPlayback(true);
    m_mode = Mode::Idle;
    m_followed.reset();
    // The voices go only after stopPlayback has run, because it finds the keys still held down
    // through their indexes in this list.
    m_voices.clear();
    m_firstKey = -1;
    m_keyNotes.clear();
    m_page = 0;
    Clip* t = tape();
    if (!t) return;
    m_page = page;
    findVoices();
    for (int v = 0; v < static_cast<int>(m_voices.size()); ++v) {
        const Voice& voice = m_voices[v];
        // An empty key name marks a pad, which is pressed through its child `a`; findVoices lists
        // a pad only if it has that child.
        DisplayObject* at = voice.key.empty() ? root().childClip(voice.instrument)->child("a") : keyOf(voice);
        if (at) at->on(EventType::Press, "tapeNote", [this, v](PointerEvent&) { onPlayed(v); });
    }
    if (DisplayObject* rec = t->child("rec"))
        rec->on(EventType::Press, "tapeRecord", [this](PointerEvent&) { onRecord(); });
    if (DisplayObject* play = t->child("play"))
        play->on(EventType::Press, "tapePlay", [this](PointerEvent&) { onPlay(); });
    // Every frame of a running tape takes one step; the end of each run loops back to its start.
    const auto& labels = t->def().labels;
    auto label = [&](const char* name) {
        auto it = labels.find(name);
        return it == labels.end() ? 0 : it->second;
    };
    const int recording = label(TapeRecorderClip::RecordLabel), playing = label(TapeRecorderClip::PlayLabel);
    m_tapeRecording = recording;
    // The recording run has to end just before the playing run begins. With the labels at frames 2
    // and 10 of a 20-frame clip, frame 9 loops to 2 and frame 20 loops to 10.
    loopRuns(*t, {{playing - 1, recording}, {t->frameCount(), playing}});
    setUpSongBook();
    show(Mode::Idle);
}

void TapeRecorder::loopRuns(Clip& clip, const std::vector<std::pair<int, int>>& runs) {
    // Starts at 2 so that the action of frame 1, which on the tape rests the clip, stays in place.
    for (int f = 2; f <= clip.frameCount(); ++f) {
        int loopTo = 0;
        for (const auto& [last, back] : runs)
            if (f == last) loopTo = back;
        const std::string name = clip.name();
        clip.setFrameAction(f, [this, loopTo, name] {
            step();
            // The clip is looked up and the mode tested after step, since step may just have ended
            // the run; looping on the earlier mode would restart a clip that show has put to rest.
            Clip* c = root().childClip(name);
            if (!loopTo || !c) return;
            // a lamp that pulsed goes back to bouncing; a run that ends starts again while it is wanted
            if (name == TapeName ? m_mode == Mode::Recording || m_mode == Mode::Playing : inSong()) {
                c->playFrom(loopTo);
                // Untouched for a while, the lamp's bouncing hand stands still over the lit key, still
                // pointing, and the recording's ring stops pulsing but still shows; each goes on at
                // the next touch. (The show and the playbacks keep going: their frames keep the time.
                // A recording resting past its minute keeps nothing more and ends at that touch.)
                const Stage* s = c->stage();
                // playFrom has already moved the clip to the start of its run, so that is the
                // frame it rests on. The playing and wait runs loop to other frames and therefore
                // never rest here.
                const int restsAt = name == TapeName ? m_tapeRecording : m_lampBounce;
                if (loopTo == restsAt && s && s->ticksSinceTouch() >= static_cast<std::uint64_t>(RestAfter))
                    c->restHere();
            }
        });
    }
}

void TapeRecorder::setUpSongBook() {
    Root& r = root();
    Clip* shelf = r.childClip("shelf");
    Clip* lamp = r.childClip("lamp");
    DisplayObject* book = r.child("book");
    // A page lacking one of the three gets no song book: m_firstKey stays -1, and chooseSong gives
    // up on that.
    if (!shelf || !lamp || !book) return;
    // The page's one keyboard: its first voice and its keys' notes.
    for (int v = 0; v < static_cast<int>(m_voices.size()); ++v) {
        // Pads and the keys of a second keyboard are passed over. findVoices lists a keyboard's
        // keys one after another, so entry k of m_keyNotes belongs to voice m_firstKey + k.
        if (m_voices[v].key.empty() ||
            (m_firstKey >= 0 && m_voices[v].instrument != m_voices[m_firstKey].instrument))
            continue;
        if (m_firstKey < 0) m_firstKey = v;
        const std::string& s = m_voices[v].sounds.empty() ? std::string() : m_voices[v].sounds[0];
        // Takes what follows the last underscore. When there is none, rfind gives npos, npos + 1
        // wraps to 0, and the whole name is tried.
        const auto note = midiKeyOf(s.substr(s.rfind('_') + 1));
        // A key whose sound names no note still gets an entry, -1, so that the later keys keep
        // their positions.
        m_keyNotes.push_back(note.value_or(-1));
    }
    shelf->setVisible(false);
    lamp->setVisible(false);
    lamp->setMouseEnabled(false);
    lamp->showFrame(1);
    if (Clip* hooray = r.childClip("hooray")) hooray->setMouseEnabled(false);
    book->on(EventType::Press, "songBook", [this](PointerEvent&) { onBook(); });
    shelf->on(EventType::Click, "shelfBackdrop", [this](PointerEvent& e) {
        if (e.target && e.target->type() == DisplayObject::Type::Button) return;  // a card or the ear
        if (Clip* s = root().childClip("shelf")) s->setVisible(false);
    });
    for (const auto& child : shelf->children()) {
        // Tests for the prefix "song_". The child's whole name is also the name of the sound whose
        // notes chooseSong asks for.
        if (child->name().rfind("song_", 0) != 0) continue;
        const std::string sound = child->name();
        child->on(EventType::Click, "chooseSong", [this, sound](PointerEvent&) { chooseSong(sound); });
    }
    if (Clip* listen = shelf->childClip("listen")) {
        listen->showFrame(1);
        if (DisplayObject* a = listen->child("a"))
            a->on(EventType::Click, "listenFirst", [this](PointerEvent&) {
                Clip* s = root().childClip("shelf");
                Clip* l = s ? s->childClip("listen") : nullptr;
                // The frame itself is the setting: chooseSong listens first when this clip stands
                // on frame 2.
                if (l) l->showFrame(l->frame() == 2 ? 1 : 2);
            });
    }
    const auto& labels = lamp->def().labels;
    auto label = [&](const char* name) {
        auto it = labels.find(name);
        return it == labels.end() ? 0 : it->second;
    };
    const int bounce = label("bounce"), pulse = label("pulse"), wait = label("wait");
    m_lampBounce = bounce;
    // With bounce, pulse and wait at 2, 12 and 20 of 30 frames, frames 11 and 19 go back to 2 and
    // frame 30 goes to 20. A pulse thus falls back into bouncing by itself.
    if (bounce && pulse && wait)
        loopRuns(*lamp, {{pulse - 1, bounce}, {wait - 1, bounce}, {lamp->frameCount(), wait}});
}

void TapeRecorder::findVoices() {
    Root& r = root();
    const auto children = r.children();  // a copy: the walk changes nothing, but stays safe if it did
    for (const auto& child : children) {
        if (!child || child->type() != DisplayObject::Type::Clip) continue;
        auto* clip = static_cast<Clip*>(child.get());
        if (!clip->behaviourAs<InstrumentKeyboard>()) continue;
        for (int k = 1; k <= 99; ++k) {
            DisplayObject* key = clip->child(InstrumentKeyboard::keyName(k));
            // Keys are numbered without gaps: the first missing number ends the keyboard, while a
            // child that is no button is only skipped.
            if (!key) break;
            if (key->type() != DisplayObject::Type::Button) continue;
            const std::string& s = static_cast<Button*>(key)->def().downSound;
            m_voices.push_back({clip->name(), key->name(),
                                s.empty() ? std::vector<std::string>{} : std::vector<std::string>{s}});
        }
    }
    // Pads are listed after all keyboard keys, so a pad's index can never equal that of a song's
    // key.
    for (const char* name : kPads) {
        Clip* pad = r.childClip(name);
        if (!pad || !pad->child("a")) continue;
        auto sounds = pad->def().sounds.find(PadFrame);
        m_voices.push_back(
            {name, {}, sounds == pad->def().sounds.end() ? std::vector<std::string>{} : sounds->second});
    }
}

// Finds the button by name at each use. The result is null when the instrument or key is absent or
// the child is no button, so callers test it.
Button* TapeRecorder::keyOf(const Voice& v) const {
    Clip* instrument = root().childClip(v.instrument);
    DisplayObject* key = instrument ? instrument->child(v.key) : nullptr;
    return key && key->type() == DisplayObject::Type::Button ? static_cast<Button*>(key) : nullptr;
}

bool TapeRecorder::inSong() const {
    return m_mode == Mode::Listening || m_mode == Mode::Following || m_mode == Mode::Showing ||
           m_mode == Mode::Replaying;
}

// Sets the mode and then the tape and lamp to match. Calling it with the mode already in force is
// not idle: it restarts a running tape, and after each right note it refreshes the lamp.
void TapeRecorder::show(Mode mode) {
    m_mode = mode;
    if (Clip* t = tape()) {
        if (mode == Mode::Recording)
            t->playFrom(TapeRecorderClip::RecordLabel);
        else if (mode == Mode::Playing)
            t->playFrom(TapeRecorderClip::PlayLabel);
        else
            t->showFrame(1);
        t->fields().setInt("recording", m_mode == Mode::Recording ? 1 : 0);
        t->fields().setInt("playing", m_mode == Mode::Playing ? 1 : 0);
        t->fields().setInt("notes", static_cast<int>(m_tapes[m_page].notes().size()));
    }
    if (Clip* lamp = root().childClip("lamp")) {
        const bool lit = mode == Mode::Following && m_followed && m_followed->litKey() >= 0;
        lamp->setVisible(lit);
        const auto wait = lamp->def().labels.find("wait");
        // The wait run is the lamp's last, so any frame from its label onward means the lamp is
        // waiting.
        const bool waiting = wait != lamp->def().labels.end() && lamp->frame() >= wait->second;
        if (lit) {
            if (lamp->frame() < 2 || waiting) lamp->playFrom("bounce");  // a pulse plays on
        } else if (inSong()) {
            // The tape rests on frame 1 during a song, so it calls no step. The hidden lamp runs
            // its wait frames instead, and their actions drive the listening, the show and the
            // replay.
            lamp->playFrom("wait");
        } else {
            lamp->showFrame(1);
        }
        // Counted from 1, so that 0 can mean no lit key.
        lamp->fields().setInt("lit", lit ? m_followed->litKey() + 1 : 0);
        lamp->fields().setInt("steps", static_cast<int>(m_song.size()));
    }
}

void TapeRecorder::onRecord() {
    if (inSong()) return;  // refused while a song runs: the button only goes down and back
    switch (m_mode) {
        case Mode::Recording:
            stopRecording();
            return;
        case Mode::Idle:
            // Starting wipes the page's earlier recording at once, even if no note follows.
            m_tapes[m_page].start(now(), sound() ? sound()->sampleRate() : 48000);
            show(Mode::Recording);
            return;
        default:
            return;  // refused during a playback
    }
}

void TapeRecorder::onPlay() {
    switch (m_mode) {
        case Mode::Playing:
            stopPlayback(true);
            return;
        case Mode::Recording:
            // Back to Idle first: with an empty tape startPlayback returns without changing the
            // mode, and the recording must have ended all the same.
            stopRecording();
            startPlayback(m_tapes[m_page].notes(), Mode::Playing);
            return;
        case Mode::Idle:
            startPlayback(m_tapes[m_page].notes(), Mode::Playing);
            return;
        default:
            return;  // refused while a song runs
    }
}

void TapeRecorder::onPlayed(int voice) {
    switch (m_mode) {
        case Mode::Playing:
        case Mode::Replaying:
            stopPlayback(true);  // the child's note wins
            return;
        case Mode::Listening:
            // This press only ends the listening. It is not judged, so the song still waits at its
            // first note.
            stopPlayback(true);  // the child wants to play: the turn begins
            startFollowing();
            return;
        case Mode::Recording: {
            TapeRecording& t = m_tapes[m_page];
            // A note refused because the tape is full ends the recording; the notes before it are
            // kept.
            if (!t.add(now(), voice)) {
                stopRecording();
                return;
            }
            if (Clip* clip = tape()) clip->fields().setInt("notes", static_cast<int>(t.notes().size()));
            return;
        }
        case Mode::Following: {
            if (!m_followed) return;
            // Turns a voice into a position on the keyboard: with m_firstKey 3, voice 5 is key 2.
            // A pad matches no step, so it counts as wrong unless it falls within a chord's
            // moment.
            const int key = voice - m_firstKey;
            switch (m_followed->press(key, now(), frames(kChordSeconds))) {
                case FollowedSong::Answer::Next:
                    lightKey();
                    return;
                case FollowedSong::Answer::Wrong:
                    if (Clip* lamp = root().childClip("lamp")) lamp->playFrom("pulse");
                    return;
                case FollowedSong::Answer::InChord:
                    return;
                case FollowedSong::Answer::Done:
                    if (Clip* hooray = root().childClip("hooray")) hooray->playFrom(2);
                    // step starts the replay once the sound clock reaches this time; until then
                    // presses on the instruments change nothing.
                    m_showEnd = now() + frames(kShowSeconds);
                    show(Mode::Showing);
                    return;
            }
            return;
        }
        default:
            return;
    }
}

void TapeRecorder::onBook() {
    Clip* shelf = root().childClip("shelf");
    if (!shelf) return;
    // During a song the book only ends it; opening the shelf takes another press.
    if (inSong()) {
        endSong();
        return;
    }
    if (m_mode == Mode::Recording) stopRecording();
    if (m_mode == Mode::Playing) stopPlayback(true);
    shelf->setVisible(!shelf->visible());
}

void TapeRecorder::chooseSong(const std::string& name) {
    if (Clip* shelf = root().childClip("shelf")) shelf->setVisible(false);
    if (!sound() || m_firstKey < 0) return;
    m_song = fitTune(sound()->notesOf(name, TunePart), m_keyNotes);
    if (m_song.empty()) {
        log("song book: the tune of " + name + " fits no keys of this keyboard");
        return;
    }
    m_tune.clear();
    // Offsets count from the first note. At 48000 frames a second, a tune whose first note is at
    // 2.5 s gives a note at 3 s the offset 24000.
    for (const SongStep& s : m_song)
        m_tune.push_back({frames(s.start - m_song.front().start), m_firstKey + s.key});
    // Needed before listening too: startFollowing, called when the listening ends, does nothing
    // without a followed song.
    m_followed.emplace(m_song);
    Clip* shelf = root().childClip("shelf");
    Clip* listen = shelf ? shelf->childClip("listen") : nullptr;
    if (listen && listen->frame() == 2)
        startPlayback(m_tune, Mode::Listening);
    else
        startFollowing();
}

void TapeRecorder::startFollowing() {
    if (!m_followed) return;
    m_followed.emplace(m_song);  // from the first note again
    lightKey();
}

void TapeRecorder::lightKey() {
    Clip* lamp = root().childClip("lamp");
    const int key = m_followed ? m_followed->litKey() : -1;
    if (lamp && key >= 0 && m_firstKey + key < static_cast<int>(m_voices.size())) {
        if (Button* b = keyOf(m_voices[m_firstKey + key])) {
            const Rect r = b->boundsOnStage();
            // Centred across the key, 60 units above its lower edge: a key at (100, 200) measuring
            // 40 x 150 puts the lamp at (120, 290).
            lamp->setPosition(r.x + r.width / 2, r.y + r.height - 60);
        }
    }
    // Comes after the move, so that the lamp does not appear over the key lit before.
    show(Mode::Following);
    if (lamp) lamp->fields().setInt("step", m_followed ? static_cast<int>(m_followed->next()) : 0);
}

void TapeRecorder::endSong() {
    // Only listening and replaying have a playback to stop; while following or during the show the
    // list is empty.
    if (!m_playback.empty()) stopPlayback(true);
    m_followed.reset();
    show(Mode::Idle);
}

// The notes stay in the page's tape; only the mode changes.
void TapeRecorder::stopRecording() { show(Mode::Idle); }

// The notes are taken by value, so the playback has its own list and leaves the tape or tune it
// came from whole for the next time.
void TapeRecorder::startPlayback(std::vector<TapeRecording::Note> notes, Mode mode) {
    if (notes.empty()) return;  // nothing to play: the button goes down and back
    m_playback = std::move(notes);
    // The first note sounds a moment after the press, however long the child waited to play it.
    m_base = now() + frames(kLeadSeconds) - m_playback.front().offset;
    // Two cursors walk the same list: m_asked runs ahead, asking for sounds, and m_shown follows
    // as the notes fall due.
    m_asked = m_shown = 0;
    m_down.clear();
    show(mode);
    // The first step is taken at once, so the first sounds are asked for without waiting for a
    // clip's next frame.
    step();
}

void TapeRecorder::stopPlayback(bool cancelAhead) {
    // Notes asked for ahead of time would otherwise still sound after the stop. At a natural end
    // every note is already due, so playbackEnded passes false.
    if (cancelAhead && sound()) sound()->cancelPlaysAhead();
    for (const auto& [voice, up] : m_down)
        if (voice < static_cast<int>(m_voices.size()))
            if (Button* key = keyOf(m_voices[voice])) key->setState(Button::State::Up);
    m_down.clear();
    m_playback.clear();
    // Leaves the mode Idle, so a caller that goes on to something else sets its mode afterwards.
    show(Mode::Idle);
}

void TapeRecorder::playbackEnded() {
    // Remembered first, because stopPlayback resets the mode. Listening leads on to the child's
    // turn, while the end of a replay ends the song.
    const Mode was = m_mode;
    stopPlayback(false);
    if (was == Mode::Listening) startFollowing();
    if (was == Mode::Replaying) m_followed.reset();
}

void TapeRecorder::showVoice(int voice) {
    const Voice& v = m_voices[voice];
    if (v.key.empty()) {
        // Only the picture is wanted: step has already asked the sound port for the pad's sounds.
        if (Clip* pad = root().childClip(v.instrument)) pad->playFromQuietly(PadFrame);
        return;
    }
    if (Button* key = keyOf(v)) {
        key->setState(Button::State::Up);  // a key struck again goes down again
        key->setState(Button::State::Down);
        // A key struck again while held gets a new release time in place of the old one.
        m_down[voice] = now() + frames(kHoldSeconds);
    }
    if (Clip* n = root().childClip("n")) n->playFrom(2);
}

void TapeRecorder::step() {
    const std::int64_t t = now();
    if (m_mode == Mode::Recording) {
        if (m_tapes[m_page].fullAt(t)) stopRecording();
        return;
    }
    if (m_mode == Mode::Showing) {
        if (t >= m_showEnd) startPlayback(m_tune, Mode::Replaying);
        return;
    }
    if (m_mode != Mode::Playing && m_mode != Mode::Listening && m_mode != Mode::Replaying) return;
    // This refers to m_playback itself, which ending the playback clears, so playbackEnded has to
    // stay the last call of this method.
    const auto& notes = m_playback;
    // Ask ahead for what falls in the next half second, so that each note starts on its own frame
    // of the sound clock however late the next tick comes.
    for (; m_asked < notes.size() && m_base + notes[m_asked].offset < t + frames(kAheadSeconds); ++m_asked) {
        const auto& n = notes[m_asked];
        // A note that cannot sound is passed over, but the cursor still moves on, so it does not
        // hold up the notes after it.
        if (n.voice < 0 || n.voice >= static_cast<int>(m_voices.size()) || !sound()) continue;
        for (const std::string& s : m_voices[n.voice].sounds) sound()->playAt(s, m_base + n.offset);
    }
    // Releases come before new strikes, so an old release time cannot lift a key that is struck
    // again in this same step.
    for (auto it = m_down.begin(); it != m_down.end();) {
        if (it->second > t) {
            ++it;
            continue;
        }
        if (Button* key = keyOf(m_voices[it->first])) key->setState(Button::State::Up);
        it = m_down.erase(it);
    }
    // Shows each note that has fallen due, so a late tick may show several at once and catches up.
    for (; m_shown < notes.size() && m_base + notes[m_shown].offset <= t; ++m_shown)
        if (notes[m_shown].voice >= 0 && notes[m_shown].voice < static_cast<int>(m_voices.size()))
            showVoice(notes[m_shown].voice);
    // The end also waits for the last held keys to come up.
    if (m_shown == notes.size() && m_down.empty()) playbackEnded();
}

void registerTapeRecorder(BehaviourRegistry& registry) {
    registry.add({.className = "Tape_Recorder",
                  .make = [](Clip& clip) -> std::unique_ptr<Behaviour> {
                      return std::make_unique<TapeRecorderClip>(clip);
                  },
                  .requiredChildren = {{"rec", ChildKind::Button}, {"play", ChildKind::Button}},
                  .requiredLabels = {TapeRecorderClip::RecordLabel, TapeRecorderClip::PlayLabel}});
    // The activity asks for no children, since a page may have no tape; setUpPage then leaves it
    // without voices or handlers.
    registry.attachToRoot({.scene = PlaySection,
                           .make = [](Clip& root) -> std::unique_ptr<RootActivity> {
                               return std::make_unique<TapeRecorder>(root);
                           },
                           .requiredChildren = {}});
}

}  // namespace tt

#include "activities/tape_recorder.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "activities/instrument_keyboard.h"
#include "platform/display/button.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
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
    m_limit = static_cast<std::int64_t>(kLimitSeconds * rate);
    m_notes.clear();
}

bool TapeRecording::fullAt(std::int64_t now) const {
    return now - m_start >= m_limit || m_notes.size() >= kMaxNotes;
}

bool TapeRecording::add(std::int64_t now, int voice) {
    if (fullAt(now)) return false;
    m_notes.push_back({std::max<std::int64_t>(0, now - m_start), voice});
    return true;
}

TapeRecorderClip::TapeRecorderClip(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] { this->self().stop(); });
}

TapeRecorder::TapeRecorder(Clip& root) : RootActivity(root) {}

SoundPort* TapeRecorder::sound() const { return services().sound; }

std::int64_t TapeRecorder::now() const { return sound() ? sound()->clockFrames() : 0; }

std::int64_t TapeRecorder::frames(double seconds) const {
    return static_cast<std::int64_t>(seconds * (sound() ? sound()->sampleRate() : 48000));
}

Clip* TapeRecorder::tape() const { return root().childClip(TapeName); }

void TapeRecorder::setUpPage(int page) {
    // Whatever ran on the page before ends with it: a recording keeps what it has, a playback's
    // sounds went with the jump (every jump away stops all sounds).
    if (m_mode == Mode::Playing) stopPlayback(true);
    m_mode = Mode::Idle;
    m_voices.clear();
    m_page = 0;
    Clip* t = tape();
    if (!t) return;
    m_page = page;
    findVoices();
    for (int v = 0; v < static_cast<int>(m_voices.size()); ++v) {
        const Voice& voice = m_voices[v];
        DisplayObject* at = voice.key.empty() ? root().childClip(voice.instrument)->child("a") : keyOf(voice);
        if (at) at->on(EventType::Press, "tapeNote", [this, v](PointerEvent&) { onPlayed(v); });
    }
    if (DisplayObject* rec = t->child("rec"))
        rec->on(EventType::Press, "tapeRecord", [this](PointerEvent&) { onRecord(); });
    if (DisplayObject* play = t->child("play"))
        play->on(EventType::Press, "tapePlay", [this](PointerEvent&) { onPlay(); });
    // Every frame of a running tape takes one step; the end of each run loops back to its start.
    const int count = t->frameCount();
    const auto& labels = t->def().labels;
    auto label = [&](const char* name) {
        auto it = labels.find(name);
        return it == labels.end() ? 0 : it->second;
    };
    const int recording = label(TapeRecorderClip::RecordLabel), playing = label(TapeRecorderClip::PlayLabel);
    for (int f = 2; f <= count; ++f) {
        const int loopTo = f == playing - 1 ? recording : (f == count ? playing : 0);
        t->setFrameAction(f, [this, loopTo] {
            step();
            Clip* clip = tape();
            if (loopTo && clip && m_mode != Mode::Idle) clip->playFrom(loopTo);
        });
    }
    show(Mode::Idle);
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
            if (!key) break;
            if (key->type() != DisplayObject::Type::Button) continue;
            const std::string& s = static_cast<Button*>(key)->def().downSound;
            m_voices.push_back({clip->name(), key->name(),
                                s.empty() ? std::vector<std::string>{} : std::vector<std::string>{s}});
        }
    }
    for (const char* name : kPads) {
        Clip* pad = r.childClip(name);
        if (!pad || !pad->child("a")) continue;
        auto sounds = pad->def().sounds.find(PadFrame);
        m_voices.push_back(
            {name, {}, sounds == pad->def().sounds.end() ? std::vector<std::string>{} : sounds->second});
    }
}

Button* TapeRecorder::keyOf(const Voice& v) const {
    Clip* instrument = root().childClip(v.instrument);
    DisplayObject* key = instrument ? instrument->child(v.key) : nullptr;
    return key && key->type() == DisplayObject::Type::Button ? static_cast<Button*>(key) : nullptr;
}

void TapeRecorder::show(Mode mode) {
    m_mode = mode;
    Clip* t = tape();
    if (!t) return;
    switch (mode) {
        case Mode::Idle:
            t->showFrame(1);
            break;
        case Mode::Recording:
            t->playFrom(TapeRecorderClip::RecordLabel);
            break;
        case Mode::Playing:
            t->playFrom(TapeRecorderClip::PlayLabel);
            break;
    }
    t->fields().setInt("recording", m_mode == Mode::Recording ? 1 : 0);
    t->fields().setInt("playing", m_mode == Mode::Playing ? 1 : 0);
    t->fields().setInt("notes", static_cast<int>(m_tapes[m_page].notes().size()));
}

void TapeRecorder::onRecord() {
    switch (m_mode) {
        case Mode::Playing:
            return;  // refused: the button only goes down and back
        case Mode::Recording:
            stopRecording();
            return;
        case Mode::Idle:
            m_tapes[m_page].start(now(), sound() ? sound()->sampleRate() : 48000);
            show(Mode::Recording);
            return;
    }
}

void TapeRecorder::onPlay() {
    switch (m_mode) {
        case Mode::Playing:
            stopPlayback(true);
            return;
        case Mode::Recording:
            stopRecording();
            startPlayback();
            return;
        case Mode::Idle:
            startPlayback();
            return;
    }
}

void TapeRecorder::onPlayed(int voice) {
    if (m_mode == Mode::Playing) {
        stopPlayback(true);  // the child's note wins
        return;
    }
    if (m_mode != Mode::Recording) return;
    TapeRecording& t = m_tapes[m_page];
    if (!t.add(now(), voice)) {
        stopRecording();
        return;
    }
    if (Clip* clip = tape()) clip->fields().setInt("notes", static_cast<int>(t.notes().size()));
}

void TapeRecorder::stopRecording() { show(Mode::Idle); }

void TapeRecorder::startPlayback() {
    const auto& notes = m_tapes[m_page].notes();
    if (notes.empty()) return;  // nothing to play: the button goes down and back
    // The first note sounds a moment after the press, however long the child waited to play it.
    m_base = now() + frames(kLeadSeconds) - notes.front().offset;
    m_asked = m_shown = 0;
    m_down.clear();
    show(Mode::Playing);
    step();
}

void TapeRecorder::stopPlayback(bool cancelAhead) {
    if (cancelAhead && sound()) sound()->cancelPlaysAhead();
    for (const auto& [voice, up] : m_down)
        if (Button* key = keyOf(m_voices[voice])) key->setState(Button::State::Up);
    m_down.clear();
    show(Mode::Idle);
}

void TapeRecorder::showVoice(int voice) {
    const Voice& v = m_voices[voice];
    if (v.key.empty()) {
        if (Clip* pad = root().childClip(v.instrument)) pad->playFromQuietly(PadFrame);
        return;
    }
    if (Button* key = keyOf(v)) {
        key->setState(Button::State::Up);  // a key struck again goes down again
        key->setState(Button::State::Down);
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
    if (m_mode != Mode::Playing) return;
    const auto& notes = m_tapes[m_page].notes();
    // Ask ahead for what falls in the next half second, so that each note starts on its own frame
    // of the sound clock however late the next tick comes.
    for (; m_asked < notes.size() && m_base + notes[m_asked].offset < t + frames(kAheadSeconds); ++m_asked) {
        const auto& n = notes[m_asked];
        if (n.voice < 0 || n.voice >= static_cast<int>(m_voices.size()) || !sound()) continue;
        for (const std::string& s : m_voices[n.voice].sounds) sound()->playAt(s, m_base + n.offset);
    }
    for (auto it = m_down.begin(); it != m_down.end();) {
        if (it->second > t) {
            ++it;
            continue;
        }
        if (Button* key = keyOf(m_voices[it->first])) key->setState(Button::State::Up);
        it = m_down.erase(it);
    }
    for (; m_shown < notes.size() && m_base + notes[m_shown].offset <= t; ++m_shown)
        if (notes[m_shown].voice < static_cast<int>(m_voices.size())) showVoice(notes[m_shown].voice);
    if (m_shown == notes.size() && m_down.empty()) stopPlayback(false);
}

void registerTapeRecorder(BehaviourRegistry& registry) {
    registry.add({.className = "Tape_Recorder",
                  .make = [](Clip& clip) -> std::unique_ptr<Behaviour> {
                      return std::make_unique<TapeRecorderClip>(clip);
                  },
                  .requiredChildren = {{"rec", ChildKind::Button}, {"play", ChildKind::Button}},
                  .requiredLabels = {TapeRecorderClip::RecordLabel, TapeRecorderClip::PlayLabel}});
    registry.attachToRoot({.scene = PlaySection,
                           .make = [](Clip& root) -> std::unique_ptr<RootActivity> {
                               return std::make_unique<TapeRecorder>(root);
                           },
                           .requiredChildren = {}});
}

}  // namespace tt

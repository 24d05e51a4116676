/*
 * Carries requests for named sounds from the app thread to the audio thread and mixes them there.
 * The app side resolves a name to a bank index and posts a command stamped with the clock; the
 * audio side keeps the mix in step with that clock, takes a few commands, starts plays that have
 * come due and mixes, one block at a time. Until the instruments are prepared, render writes
 * silence and leaves the queue alone, so commands wait in it. Remarks of the audio thread travel
 * back through a second queue and are logged by the app thread.
 */
#include "platform/sound/sound_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/sound/fluid_log.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_error.h"
#include "platform/sound/synthesizer.h"

namespace tt {

namespace {

// Frames in `ns` nanoseconds at `rate`, and nanoseconds in `frames`, exact for any steady clock
// reading (no product overflows).
std::int64_t framesIn(std::int64_t ns, int rate) {
    // Whole seconds and the rest are scaled apart to keep the products small: 1.5 s at 48000 gives
    // 48000 + 24000 = 72000 frames.
    return ns / 1'000'000'000 * rate + ns % 1'000'000'000 * rate / 1'000'000'000;
}

std::int64_t nsIn(std::int64_t frames, int rate) {
    // Rounds down, as framesIn does, so a round trip can lose a frame: at 48000 one frame is 20833
    // ns, which framesIn turns into 0.
    return frames / rate * 1'000'000'000 + frames % rate * 1'000'000'000 / rate;
}

}  // namespace

SoundEngine::SoundEngine(SoundBank bank, Options options, Log log)
    : m_bank(std::move(bank)), m_rate(options.sampleRate), m_log(std::move(log)) {
    if (m_rate < 8000 || m_rate > 192000)
        throw SoundError("sound: unsupported sample rate " + std::to_string(m_rate));
    // With no mixer made, m_ready stays false and render writes silence. Names are still looked
    // up, but post drops the commands, and setOutputAvailable cannot switch them on without a
    // mixer.
    if (!options.synthesize) {
        m_outputAvailable.store(false, std::memory_order_relaxed);
        return;
    }
    const std::string font = options.soundFont.empty() ? m_bank.soundFont() : options.soundFont;
    if (font.empty()) throw SoundError("sound: the sound bank names no SoundFont");
    m_synth = std::make_unique<Synthesizer>(font, m_rate, m_bank.gain(), m_bank.instruments());

    std::vector<SoundSchedule> schedules;
    schedules.reserve(m_bank.sounds().size());
    // The schedules keep the order of the bank, so the index that play finds in the bank also
    // names the schedule in the mixer.
    for (const auto& s : m_bank.sounds()) schedules.push_back(SoundSchedule::of(s, *m_synth, m_rate));
    m_mixer = std::make_unique<Mixer>(*m_synth, std::move(schedules), m_rate);

    auto prepare = [this] {
        auto t0 = std::chrono::steady_clock::now();
        m_synth->prepare();
        m_prepareMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The release store comes last: a thread that sees ready() as true also sees the prepared
        // synthesizer and m_prepareMs, which is a plain double.
        m_ready.store(true, std::memory_order_release);
    };
    if (options.prepareInBackground)
        m_preparer = std::thread(prepare);
    else
        prepare();
    flushLog();
}

SoundEngine::~SoundEngine() {
    // The thread works on m_synth through `this`, so it must end before the members are destroyed.
    if (m_preparer.joinable()) m_preparer.join();
}

void SoundEngine::waitUntilReady() {
    if (m_preparer.joinable()) m_preparer.join();
    flushLog();
}

void SoundEngine::flushLog() {
    for (const auto& line : FluidLog::take())
        if (m_log) m_log(line);
    // Like notes in a row become one line, so that a burst of them does not flood the log.
    Note n{};
    int runs = 0;
    Note::Kind kind{};
    std::int64_t worst = 0;
    auto say = [&] {
        if (!runs || !m_log) return;
        const std::string times = runs == 1 ? "" : " (" + std::to_string(runs) + " times)";
        switch (kind) {
            case Note::Kind::Underrun:
                m_log("sound: the audio output ran dry" + times);
                break;
            case Note::Kind::DeviceFailed:
                m_log("sound: audio device stopped with an error; running silent");
                break;
            case Note::Kind::LateDropped:
                m_log("sound: dropped a play that waited " + std::to_string(worst) + " ms for the output" +
                      times);
                break;
            case Note::Kind::Stalled:
                m_log("sound: the output stalled for " + std::to_string(worst) +
                      " ms; what was playing goes on from where the clock says" + times);
                break;
            case Note::Kind::AheadFull:
                m_log("sound: dropped a play asked ahead, " + std::to_string(kAheadCapacity) +
                      " were waiting already" + times);
                break;
        }
    };
    // The queue is emptied even without a log, to make room for new notes. Three underruns and
    // then a stall of 120 ms give two lines, the first ending in "(3 times)".
    while (m_notes.pop(n)) {
        if (runs && n.kind != kind) {
            say();
            runs = 0;
            worst = 0;
        }
        kind = n.kind;
        worst = std::max(worst, n.value);
        ++runs;
    }
    // No note of another kind follows the last run to close it, so it is written here.
    say();
    // The exchange reads and clears in one step, so a note lost meanwhile counts toward the next
    // flush.
    if (const std::uint64_t lost = m_notesLost.exchange(0); lost && m_log)
        m_log("sound: " + std::to_string(lost) + " more reports of the audio thread were not kept");
}

void SoundEngine::setTiming(Clock clock, int leadFrames) {
    m_clock = std::move(clock);
    // The lead is unsigned; a negative one would turn into a huge lead without the clamp.
    m_leadFrames = static_cast<std::uint64_t>(std::max(0, leadFrames));
}

void SoundEngine::report(Report what) {
    if (what == Report::Underrun) m_underruns.fetch_add(1, std::memory_order_relaxed);
    note({what == Report::Underrun ? Note::Kind::Underrun : Note::Kind::DeviceFailed, 0});
}

void SoundEngine::note(Note n) {
    if (!m_notes.push(n)) m_notesLost.fetch_add(1, std::memory_order_relaxed);
}

SoundEngine::Counts SoundEngine::counts() const {
    return {m_lateDropped.load(std::memory_order_relaxed), m_stalls.load(std::memory_order_relaxed),
            m_underruns.load(std::memory_order_relaxed), m_aheadDropped.load(std::memory_order_relaxed)};
}

std::uint64_t SoundEngine::framesOf(std::int64_t ns) const {
    // Divides to microseconds first to keep the product small: 50 ms at 48000 is 50000 * 48000 /
    // 1000000 = 2400 frames. Zero or negative time gives 0, so the unsigned result cannot wrap.
    return ns <= 0 ? 0 : static_cast<std::uint64_t>(ns / 1000 * m_rate / 1'000'000);
}

bool SoundEngine::has(const std::string& name) const { return m_bank.has(name); }

// Notes of the audio thread are logged first, even when the command itself is then dropped.
void SoundEngine::post(const SoundCommand& command, const std::string& name) {
    flushLog();
    if (!m_outputAvailable.load(std::memory_order_relaxed)) return;
    SoundCommand stamped = command;
    if (m_clock) stamped.askedNs = m_clock();
    if (m_queue.push(stamped)) {
        // A command that fits arms the message again, so each run of drops is logged once, by its
        // first.
        m_dropping = false;
        if (m_wake) m_wake();
        return;
    }
    if (!m_dropping && m_log)
        m_log(name.empty()
                  ? "sound: command queue full, dropped a stop of all sounds"
                  : "sound: command queue full, dropped '" + name + "' (and any more until it drains)");
    m_dropping = true;
}

void SoundEngine::play(const std::string& name) {
    auto index = m_bank.find(name);
    if (!index) {
        if (m_log) m_log("sound: unknown sound '" + name + "'");
        return;
    }
    post({SoundCommand::Kind::Play, static_cast<std::uint32_t>(*index)}, name);
}

void SoundEngine::stopAll() { post({SoundCommand::Kind::StopAll, 0}, {}); }

std::int64_t SoundEngine::clockFrames() const {
    if (m_clock) return framesIn(m_clock(), m_rate);
    return static_cast<std::int64_t>(m_framesRendered.load(std::memory_order_relaxed));
}

// The frame is not checked here: startAhead starts one that is slightly past at once and drops one
// more than kLateMs behind.
void SoundEngine::playAt(const std::string& name, std::int64_t frame) {
    auto index = m_bank.find(name);
    if (!index) {
        if (m_log) m_log("sound: unknown sound '" + name + "'");
        return;
    }
    SoundCommand c{SoundCommand::Kind::PlayAt, static_cast<std::uint32_t>(*index)};
    c.at = frame;
    post(c, name);
}

void SoundEngine::cancelPlaysAhead() { post({SoundCommand::Kind::CancelAhead, 0}, {}); }

std::vector<ScoreNote> SoundEngine::notesOf(const std::string& sound, const std::string& part) const {
    std::vector<ScoreNote> out;
    auto index = m_bank.find(sound);
    if (!index) return out;
    const SoundBank::Sound& s = m_bank.sounds()[*index];
    if (s.sample) return out;
    const double secondsPerBeat = 60.0 / s.score.tempo;
    for (const Score::Part& p : s.score.parts) {
        if (p.name != part) continue;
        for (const Score::Note& n : p.notes)
            out.push_back({n.start * secondsPerBeat, n.written * secondsPerBeat, n.key});
    }
    // Parts of the same name are merged above, so their notes need sorting; the stable sort keeps
    // the score's order among notes that start together.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    return out;
}

void SoundEngine::render(float* stereo, int frames) {
    // Counted before the ready check, as clockFrames runs on this count when there is no clock.
    // m_unmixed below records the silent share, which the mixer's own clock does not include.
    m_framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    if (!ready() || !m_mixer) {
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        m_unmixed += frames;
        return;
    }
    // Read once for the buffer, so that all commands taken in it are measured against the same
    // time.
    const std::int64_t now = m_clock ? m_clock() : 0;
    if (m_clock) keepTime(now);
    // A burst of commands is spread over blocks so that the synthesizer's event queue keeps up.
    int done = 0;
    while (done < frames) {
        SoundCommand c;
        // The count is tested before the pop; the other way round, a ninth command would be taken
        // from the queue and lost.
        for (int i = 0; i < kCommandsPerBlock && m_queue.pop(c); ++i) take(c, now);
        if (m_aheadCount) startAhead();
        // A buffer need not end on a block's edge, so the first pass may finish a block already
        // begun. If a block had 64 frames and the mixer stood at 100, 36 would be done and this
        // pass would render 28.
        const int inBlock = static_cast<int>(m_mixer->clock() % Synthesizer::kBlock);
        const int n = std::min(frames - done, Synthesizer::kBlock - inBlock);
        m_mixer->render(stereo + 2 * done, n);
        done += n;
    }
}

// The mix runs ahead of the clock by what the output holds, up to its buffer. Fallen behind by
// more than kLateMs, the output has stalled: the mix jumps to the clock. A smaller lag (an audio
// thread a little late) and a lead beyond the buffer (a device that runs a little fast) only move
// the point the clock is read from.
void SoundEngine::keepTime(std::int64_t now) {
    const std::uint64_t clock = m_mixer->clock();
    // The first call only ties the clock to the mix; the second shows that the device took a
    // buffer, and sets m_startedNs.
    if (m_anchorNs < 0) {  // the first buffer of the output
        m_anchorNs = now;
        m_anchorFrame = clock;
        return;
    }
    if (m_startedNs < 0) m_startedNs = now;  // the device took its first buffer
    const std::uint64_t wall = m_anchorFrame + framesOf(now - m_anchorNs);
    const std::uint64_t late = framesOf(std::int64_t(kLateMs) * 1'000'000);
    // At 48 kHz `late` is 2400 frames. With wall at 12000 and the mix at 9000 the lag is 3000, so
    // the mix skips 3000 frames and, if skip returns true, a stall of 62 ms is noted.
    if (wall > clock + late) {
        if (m_mixer->skip(wall - clock, m_leadFrames + Synthesizer::kBlock)) {
            m_stalls.fetch_add(1, std::memory_order_relaxed);
            note({Note::Kind::Stalled,
                  static_cast<std::int64_t>((wall - clock) * 1000 / static_cast<std::uint64_t>(m_rate))});
        }
    }
    if (wall > m_mixer->clock() || m_mixer->clock() > wall + m_leadFrames + late) {
        m_anchorNs = now;
        // A mix still behind is taken as being at the clock; one too far ahead is set to lead by
        // exactly m_leadFrames. With a lead of 1024, a mix at 10000 and wall at 6000, the limit is
        // 9424, so the anchor becomes 8976.
        m_anchorFrame = m_mixer->clock() > wall ? m_mixer->clock() - m_leadFrames : m_mixer->clock();
    }
}

std::int64_t SoundEngine::mixFrameOf(std::int64_t at) const {
    // If 4800 frames of silence went out before the mix began, clock frame 10000 is mixer frame
    // 5200.
    if (!m_clock) return at - m_unmixed;
    if (m_anchorNs < 0) return static_cast<std::int64_t>(m_mixer->clock());  // no output yet: now
    // With 2 s anchored at mixer frame 1000 and a rate of 48000, frame 100800 is 2.1 s, so it
    // falls at 1000 + 4800 = 5800. A time before the anchor gives a smaller, possibly negative
    // frame, hence the signed types.
    return static_cast<std::int64_t>(m_anchorFrame) + framesIn(nsIn(at, m_rate) - m_anchorNs, m_rate);
}

// A play due before the middle of the next block starts on that block, as late as it is early.
void SoundEngine::startAhead() {
    const auto clock = static_cast<std::int64_t>(m_mixer->clock());
    const std::int64_t late = framesIn(std::int64_t(kLateMs) * 1'000'000, m_rate);
    for (std::size_t i = 0; i < m_aheadCount;) {
        const Ahead a = m_ahead[i];
        const std::int64_t at = mixFrameOf(a.at);
        if (at >= clock + Synthesizer::kBlock / 2) {
            ++i;
            continue;
        }
        // The last entry fills the gap, so `i` stays where it is and the moved entry is examined
        // next. This is why `a` was copied first and why the list has no order.
        m_ahead[i] = m_ahead[--m_aheadCount];
        if (at + late < clock) {
            m_aheadDropped.fetch_add(1, std::memory_order_relaxed);
            note({Note::Kind::LateDropped, (clock - at) * 1000 / m_rate});
            continue;
        }
        // A play already due gets a delay of 0. m_lastStart is left alone, so plays asked ahead do
        // not affect the spacing of ordinary ones.
        m_mixer->apply({SoundCommand::Kind::Play, a.sound},
                       static_cast<std::uint64_t>(std::max<std::int64_t>(0, at - clock)));
    }
}

void SoundEngine::take(const SoundCommand& command, std::int64_t now) {
    switch (command.kind) {
        case SoundCommand::Kind::PlayAt:
            if (m_aheadCount < m_ahead.size()) {
                m_ahead[m_aheadCount++] = {command.sound, command.at};
            } else {
                m_aheadDropped.fetch_add(1, std::memory_order_relaxed);
                note({Note::Kind::AheadFull, 0});
            }
            return;
        case SoundCommand::Kind::StopAll:
        case SoundCommand::Kind::CancelAhead:
            // Commands arrive in the order asked, so this drops the plays asked ahead before the
            // stop and spares those asked after it.
            m_aheadCount = 0;
            m_mixer->apply(command);
            return;
        case SoundCommand::Kind::Play:
            break;
    }
    if (!m_clock) {
        m_mixer->apply(command);
        return;
    }
    // What was asked before the device started (while the instruments were prepared, while the
    // device took its first buffer) waited for no stall.
    const std::int64_t waited = m_startedNs < 0 || command.askedNs < m_startedNs ? 0 : now - command.askedNs;
    if (waited > std::int64_t(kLateMs) * 1'000'000) {
        m_lateDropped.fetch_add(1, std::memory_order_relaxed);
        note({Note::Kind::LateDropped, waited / 1'000'000});
        return;
    }
    // One that was held up keeps its distance from the play before it.
    std::uint64_t delay = 0;
    const std::uint64_t clock = m_mixer->clock();
    if (waited > std::int64_t(kFreshMs) * 1'000'000 && command.askedNs > m_lastAskedNs) {
        // If a play asked at 100 ms started at frame C, one asked at 130 ms and taken at 145 ms
        // has waited 15 ms, more than kFreshMs, and is due at C + 1440 at 48 kHz. The delay is
        // capped at kLateMs.
        const std::uint64_t due = m_lastStart + framesOf(command.askedNs - m_lastAskedNs);
        if (due > clock) delay = std::min(due - clock, framesOf(std::int64_t(kLateMs) * 1'000'000));
    }
    m_mixer->apply(command, delay);
    // Set only for a play that goes to the mixer, so a dropped one does not shift the next. The
    // start includes the delay, which lets several held-up plays in a row keep their distances.
    m_lastAskedNs = command.askedNs;
    m_lastStart = clock + delay;
}

bool SoundEngine::silent() const {
    // Checked before readiness, so commands that wait for the instruments count as not silent.
    if (!m_queue.empty() || m_aheadCount) return false;
    if (!ready() || !m_mixer) return true;
    return m_mixer->instances() == 0 && m_synth->activeVoices() == 0;
}

// Until ready() the preparing thread may still be at work on the synthesizer, so it is not asked.
int SoundEngine::activeVoices() const { return ready() && m_synth ? m_synth->activeVoices() : 0; }

int SoundEngine::playingInstances() const { return m_mixer ? m_mixer->instances() : 0; }

}  // namespace tt

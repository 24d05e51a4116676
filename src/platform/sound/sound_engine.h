#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_command.h"
#include "platform/sound_port.h"
#include "platform/sound/spsc_queue.h"

namespace tt {

class Mixer;
class Synthesizer;

// The sound bank played through the synthesizer. The app thread calls play, stopAll and has; an
// audio output calls render on its own thread. Commands pass between them through a lock-free
// queue, so the app thread never waits for the audio thread, and so does what the audio thread has
// to say for the log: it is worded and logged on the app thread, by its next call.
//
// An output that plays in real time gives the engine a clock (setTiming). Each play is then stamped
// when asked, and the mix keeps to the clock when the output stalls (the device took nothing for a
// while, or the audio thread ran late): a play that waited more than kLateMs is dropped rather than
// played late with the others that waited; one that waited less starts at once, and as far after
// the one before it as it was asked after it, so that presses saved up by a stall never sound
// together; and sounds that were playing go on from where the clock says, not from where they
// were left. Without a clock (a headless run, driven by ticks) every play is played.
//
// The engine's clock in frames (clockFrames) is that clock at the sample rate, or without one the
// frames rendered so far. A play asked ahead for a frame of it (playAt) waits on the audio thread,
// in a list of its own, until the mix reaches the frame that the output plays at that time; it
// then starts on the synthesizer's block nearest to it, within a block (1.3 ms at 48 kHz) of its
// frame, however the frames were rendered. One that comes due more than kLateMs behind the mix
// (the output stalled) is dropped; a stop of all sounds drops them all.
class SoundEngine final : public SoundPort {
public:
    using Log = std::function<void(const std::string&)>;
    using Clock = std::function<std::int64_t()>;  // nanoseconds, steady; any thread

    struct Options {
        int sampleRate = 48000;
        std::string soundFont;            // empty: the one the bank names
        bool prepareInBackground = true;  // decode the instruments on a thread of their own
        bool synthesize = true;  // false: names are still checked and logged, but nothing is rendered
    };

    // Throws SoundError when the SoundFont cannot be read or lacks an instrument of the bank.
    // Logs go to `log` on the app thread only.
    SoundEngine(SoundBank bank, Options options, Log log);
    ~SoundEngine() override;

    void play(const std::string& name) override;
    void stopAll() override;
    bool has(const std::string& name) const override;
    std::int64_t clockFrames() const override;  // any thread
    int sampleRate() const override { return m_rate; }
    void playAt(const std::string& name, std::int64_t frame) override;
    void cancelPlaysAhead() override;
    std::vector<ScoreNote> notesOf(const std::string& sound, const std::string& part) const override;

    // Audio thread: the next frames of the mix, interleaved stereo. Silent until ready.
    void render(float* stereo, int frames);
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    void waitUntilReady();                                      // app thread
    double prepareMilliseconds() const { return m_prepareMs; }  // once ready

    // An output that cannot play says so: commands are then dropped instead of queued.
    void setOutputAvailable(bool available) {
        m_outputAvailable.store(available && m_mixer, std::memory_order_relaxed);
    }

    // Called on the app thread after each command is queued, so that an output that sleeps
    // through silence can wake for it. Set before any command is posted.
    void setWake(std::function<void()> wake) { m_wake = std::move(wake); }
    // The clock the output plays by, and how far ahead of it the output renders at most (its
    // device buffer). Set before any command is posted and before the first render.
    void setTiming(Clock clock, int leadFrames);
    std::int64_t now() const { return m_clock ? m_clock() : 0; }  // on that clock; 0 without one

    // What an output's audio thread has to tell the log.
    enum class Report : std::uint8_t { Underrun, DeviceFailed };
    void report(Report what);  // audio thread: queued, never waits
    // App thread: logs what the audio thread and the synthesizer library have said since.
    void flushLog();

    struct Counts {
        std::uint64_t lateDropped = 0;  // plays that waited too long for the output
        std::uint64_t stalls = 0;       // times the mix jumped ahead to the clock while sounding
        std::uint64_t underruns = 0;    // reported by the output
        std::uint64_t aheadDropped = 0;  // plays asked ahead that came due too late, or found no room
    };
    Counts counts() const;  // any thread
    // Audio thread: no sound instance plays, no voice sounds and no command waits, so that the
    // mix stays silent until the next command.
    bool silent() const;
    bool commandsPending() const { return !m_queue.empty(); }

    std::uint64_t framesRendered() const {
        return m_framesRendered.load(std::memory_order_relaxed);
    }  // any thread

    // Audio thread, or any thread while no output renders.
    int activeVoices() const;
    int playingInstances() const;

    static constexpr std::size_t kQueueCapacity = 256;
    static constexpr std::size_t kAheadCapacity = 256;  // plays asked ahead and waiting
    static constexpr int kCommandsPerBlock = 8;
    static constexpr int kLateMs = 50;   // a play that waited longer is dropped
    static constexpr int kFreshMs = 10;  // a play that waited less was not held up by the output

private:
    struct Note {  // from the audio thread to the log
        enum class Kind : std::uint8_t { Underrun, DeviceFailed, LateDropped, Stalled, AheadFull } kind;
        std::int64_t value = 0;  // late: how late, stalled: how long (ms)
    };

    void post(const SoundCommand& command, const std::string& name);  // name: of the sound, empty for a stop
    void keepTime(std::int64_t now);
    void take(const SoundCommand& command, std::int64_t now);
    void startAhead();  // the plays asked ahead that are due in the mix's next half block
    std::int64_t mixFrameOf(std::int64_t at) const;  // a frame of the engine's clock, in the mix
    void note(Note n);
    std::uint64_t framesOf(std::int64_t ns) const;

    SoundBank m_bank;
    int m_rate;
    Log m_log;
    std::function<void()> m_wake;
    std::unique_ptr<Synthesizer> m_synth;
    std::unique_ptr<Mixer> m_mixer;
    SpscQueue<SoundCommand, kQueueCapacity> m_queue;
    SpscQueue<Note, 64> m_notes;
    Clock m_clock;
    std::uint64_t m_leadFrames = 0;
    // Audio thread: the clock's time at a mixer frame (none yet: anchorNs < 0), and the last play's.
    std::int64_t m_anchorNs = -1;
    std::int64_t m_startedNs = -1;  // when the device first took a buffer: the output had started
    std::uint64_t m_anchorFrame = 0;
    std::int64_t m_lastAskedNs = 0;
    std::uint64_t m_lastStart = 0;
    std::atomic<std::uint64_t> m_lateDropped{0};
    std::atomic<std::uint64_t> m_stalls{0};
    std::atomic<std::uint64_t> m_underruns{0};
    std::atomic<std::uint64_t> m_aheadDropped{0};
    // Audio thread: the plays asked ahead, unordered, and the frames rendered before the mix began
    // (while the instruments were prepared), which the clock without a device counts.
    struct Ahead {
        std::uint32_t sound = 0;
        std::int64_t at = 0;
    };
    std::array<Ahead, kAheadCapacity> m_ahead{};
    std::size_t m_aheadCount = 0;
    std::int64_t m_unmixed = 0;
    std::atomic<std::uint64_t> m_notesLost{0};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_outputAvailable{true};
    std::atomic<std::uint64_t> m_framesRendered{0};
    std::thread m_preparer;
    double m_prepareMs = 0;
    bool m_dropping = false;
};

}  // namespace tt

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_command.h"
#include "platform/sound_port.h"
#include "platform/sound/spsc_queue.h"

namespace tt {

class Mixer;
class Synthesizer;

// The sound bank played through the synthesizer. The app thread calls play, stopAll and has; an
// audio output calls render on its own thread. Commands pass between them through a lock-free
// queue, so the app thread never waits for the audio thread.
class SoundEngine final : public SoundPort {
public:
    using Log = std::function<void(const std::string&)>;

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

    // Audio thread: the next frames of the mix, interleaved stereo. Silent until ready.
    void render(float* stereo, int frames);
    int sampleRate() const { return m_rate; }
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
    static constexpr int kCommandsPerBlock = 8;

private:
    void post(const SoundCommand& command, const std::string& name);  // name: of the sound, empty for a stop
    void flushLibraryLog();

    SoundBank m_bank;
    int m_rate;
    Log m_log;
    std::function<void()> m_wake;
    std::unique_ptr<Synthesizer> m_synth;
    std::unique_ptr<Mixer> m_mixer;
    SpscQueue<SoundCommand, kQueueCapacity> m_queue;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_outputAvailable{true};
    std::atomic<std::uint64_t> m_framesRendered{0};
    std::thread m_preparer;
    double m_prepareMs = 0;
    bool m_dropping = false;
};

}  // namespace tt

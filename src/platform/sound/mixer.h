#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/limiter.h"
#include "platform/sound/sound_command.h"
#include "platform/sound/sound_schedule.h"
#include "platform/sound/synthesizer.h"

namespace tt {

// The audio thread's side of the sound engine: starts instances of sounds, plays their notes at
// their frames, mixes samples, fades everything out on a stop, and keeps the mix under full scale
// with a master limiter. Every member runs on the audio thread and neither allocates nor locks.
class Mixer {
public:
    static constexpr int kMaxInstances = 64;
    static constexpr int kMaxParts = 8;
    static constexpr int kFadeBlocks = 4;
    static constexpr int kFadeFrames = kFadeBlocks * Synthesizer::kBlock;

    Mixer(Synthesizer& synth, std::vector<SoundSchedule> sounds, int sampleRate);

    // delay: frames from now until the sound starts (a stop is never delayed). A stop also drops the
    // sounds that have not begun; CancelAhead drops only those.
    void apply(const SoundCommand& command, std::uint64_t delay = 0);
    void render(float* stereo, int frames);  // overwrites frames of interleaved stereo
    // Moves the clock on by `frames` (whole blocks) without rendering them, as if they had been
    // played: notes due in them end, notes that would have started in them do not, samples move on,
    // fades finish. Sounds started within the last `recent` frames before the skip had not been heard
    // yet (they were still in the device's buffer): they fade out now rather than start late.
    // Returns whether anything was sounding.
    bool skip(std::uint64_t frames, std::uint64_t recent);

    int instances() const;                           // playing now
    std::uint64_t clock() const { return m_clock; }  // frames rendered so far

private:
    struct Instance {
        int sound = -1;  // -1: free
        std::uint64_t start = 0;  // may be ahead of the clock: a delayed start
        std::size_t next = 0;  // next event, or next sample frame
        std::array<std::int16_t, kMaxParts> channel{};
        int fade = 0;  // frames of fade left for a sample being stopped; 0: not fading
    };
    struct Channel {
        int users = 0;
        bool dirty = false;  // may still sound
        int fadeStep = -1;   // blocks into a stop fade; -1: not fading
        std::uint64_t lastUse = 0;
    };

    void start(int sound, std::uint64_t delay);
    void stopAll();
    void dropUnstarted();
    bool begun(const Instance& instance) const { return instance.start <= m_clock; }
    int allocate(int pool);
    void dispatch(Instance& instance, std::uint64_t until);
    void end(Instance& instance, bool releaseNotes);
    void onBlock();
    void mixSamples(float* stereo, int frames);

    Synthesizer& m_synth;
    std::vector<SoundSchedule> m_sounds;
    std::array<Instance, kMaxInstances> m_instances{};
    std::vector<Channel> m_channels;
    int m_fading = 0;  // channels with fadeStep >= 0
    std::uint64_t m_clock = 0;
    Limiter m_limiter;
};

}  // namespace tt

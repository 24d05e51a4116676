#pragma once

#include <array>
#include <cstdint>

namespace tt {

class AudioDevice;
class SoundEngine;

// Keeps a device's buffer full from the engine's mix, on the audio thread: each feed renders as
// many frames as the device has room for and writes them; frames the device did not take are
// written first next time, so nothing rendered is lost or repeated. A device found empty at a feed
// is reported to the engine as an underrun, except on the first feed after a start or a sleep, and,
// when the engine has a clock, unless the feed before was longer ago than the buffer lasts: a sound
// server hands the buffer on ahead of playing it, which empties it without running dry. The device
// keeps its buffer: no underrun and no stall ever makes the feeder change, stop or re-create it.
class OutputFeeder {
public:
    OutputFeeder(SoundEngine& engine, AudioDevice& device);

    void feed();
    void restart();  // before feeding again after a sleep: the device was left to run empty
    // The mix has been silent for kSilenceBeforeSleepMs and nothing sounds: feeding can pause.
    bool quiet() const;

    static constexpr int kMaxFrames = 4096;
    static constexpr int kSilenceBeforeSleepMs = 100;
    static constexpr float kSilentLevel = 1e-5f;  // -100 dB: below any 16-bit sample

private:
    SoundEngine& m_engine;
    AudioDevice& m_device;
    std::array<float, 2 * kMaxFrames> m_mix{};
    int m_pendingFrom = 0;  // frames of m_mix rendered but not yet taken by the device
    int m_pendingTo = 0;
    std::int64_t m_silentFrames = 0;
    bool m_primed = false;  // written to since the start or the last sleep
    std::int64_t m_lastFeedNs = 0;
};

}  // namespace tt

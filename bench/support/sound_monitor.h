#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tt::bench {

// CLOCK_MONOTONIC in milliseconds: the clock of presses, asks and recordings alike.
double nowMs();

// One millisecond of a recording (rate / 1000 frames), in 16-bit units.
struct MonitorBlock {
    std::uint16_t peak = 0;  // largest |sample| of either channel
    float meanSquare = 0;    // mean of the squared samples of both channels
};

// The default sink's monitor, recorded by parec as 16-bit stereo: what a listener would hear.
//
// Default latency is the listener's view: with no low-latency client the sound server renders far
// ahead and a closed-and-reopened output shows as the gap a child hears. Low latency
// (--latency-msec=1) serves timing: the first loud sample after arm() is noted as it arrives.
class SinkMonitor {
public:
    enum class Latency { Default, Low };

    SinkMonitor() = default;
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;
    ~SinkMonitor();

    // rawFile: where the recording is also written as it comes (empty: kept in blocks only).
    bool start(Latency latency, int rate = 48000, const std::string& rawFile = {});
    void stop();

    void arm();  // low latency: heardAt() becomes the arrival of the next loud sample
    // The same for a sound started over others that still ring: the next sample louder than
    // kLoud plus kOver times the loudest of the last kRingingMs recorded (a new note's attack
    // standing out of the decay of those before it). The attack takes a little while to stand out,
    // so the time is an upper bound; the lower kOver, the closer (and the likelier a beat of what
    // rings passes for the new note).
    void armOverRinging();
    static constexpr double kOver = 1.15;
    static constexpr int kRingingMs = 8;
    double heardAt() const { return m_heardAt.load(); }
    double lastLoudAt() const { return m_lastLoud.load(); }

    // After stop(): the recording, a block per millisecond, and when its first block was recorded
    // (an upper bound from the arrival of the data: data never arrives before it was recorded).
    const std::vector<MonitorBlock>& blocks() const { return m_blocks; }
    double firstBlockAt() const { return m_firstBlockAt; }

    static constexpr int kLoud = 104;  // -50 dBFS

private:
    void read();

    int m_rate = 48000;
    pid_t m_pid = -1;
    int m_fd = -1;
    std::FILE* m_raw = nullptr;
    std::thread m_reader;
    std::atomic<double> m_armedAt{0};
    std::atomic<double> m_heardAt{0};
    std::atomic<double> m_lastLoud{0};
    std::atomic<int> m_threshold{kLoud};
    std::atomic<int> m_ringing{0};       // the loudest sample of the last kRingingMs, by the reader
    std::vector<MonitorBlock> m_blocks;  // the reader's until stop()
    double m_firstBlockAt = 1e300;
};

// Reads a raw recording written by SinkMonitor back into blocks.
std::vector<MonitorBlock> readRawRecording(const std::string& path, int rate = 48000);

}  // namespace tt::bench

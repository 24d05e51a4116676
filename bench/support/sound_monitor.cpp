/*
 * Records what the default output plays by running parec on its monitor and reading 16-bit stereo
 * from a pipe on a separate thread. Each read goes to the raw file if one is open, updates the
 * recent peak level and is cut into millisecond blocks. Arming sets a threshold and clears the
 * last detection; the reader then notes when a read first goes over it. A saved raw file can be
 * turned into the same blocks later, given the same rate.
 */
#include "sound_monitor.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tt::bench {

namespace {

// Turns interleaved 16-bit stereo into millisecond blocks; frames left over wait for the next call.
class Blocker {
public:
    explicit Blocker(int rate) : m_framesPerBlock(rate / 1000) {}

    void add(const std::int16_t* samples, std::size_t frames, std::vector<MonitorBlock>& out) {
        for (std::size_t f = 0; f < frames; ++f) {
            for (int c = 0; c < 2; ++c) {
                const int v = samples[2 * f + static_cast<std::size_t>(c)];
                m_peak = std::max(m_peak, std::abs(v));
                m_sum += double(v) * v;
            }
            if (++m_frames == m_framesPerBlock) {
                // The magnitude of -32768 is 32768, which an unsigned 16-bit peak holds. The mean
                // is over both channels: at 48000 Hz a block is 48 frames, so 96 samples.
                out.push_back({static_cast<std::uint16_t>(std::min(m_peak, 65535)),
                               static_cast<float>(m_sum / (2.0 * m_framesPerBlock))});
                m_frames = 0;
                m_peak = 0;
                m_sum = 0;
            }
        }
    }

private:
    int m_framesPerBlock;
    int m_frames = 0;
    int m_peak = 0;
    double m_sum = 0;
};

}  // namespace

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

SinkMonitor::~SinkMonitor() { stop(); }

bool SinkMonitor::start(Latency latency, int rate, const std::string& rawFile) {
    m_rate = rate;
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string rateArg = "--rate=" + std::to_string(rate);
    std::vector<const char*> argv = {"parec", "--raw", "--format=s16le", rateArg.c_str(), "--channels=2"};
    if (latency == Latency::Low) {
        argv.push_back("--latency-msec=1");
        argv.push_back("--process-time-msec=1");
    }
    argv.push_back("-d");
    argv.push_back("@DEFAULT_MONITOR@");
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the reader would never see end of file once parec
    // exits.
    close(fds[1]);
    if (rc != 0) {
        m_pid = -1;
        close(fds[0]);
        return false;
    }
    m_fd = fds[0];
    if (!rawFile.empty()) m_raw = std::fopen(rawFile.c_str(), "wb");
    // Room for 12 minutes of millisecond blocks, 720000 in all, before the vector has to grow.
    m_blocks.reserve(static_cast<std::size_t>(12) * 60 * 1000);
    m_reader = std::thread([this] { read(); });
    return true;
}

void SinkMonitor::read() {
    std::vector<std::int16_t> buf(8192);
    std::size_t pending = 0;  // bytes of a frame split between reads
    std::uint64_t frames = 0;
    Blocker blocker(m_rate);
    std::vector<int> recent;  // the peak of each read, newest last, over about kRingingMs
    std::vector<std::uint64_t> recentFrames;
    for (;;) {
        // Reads in behind the bytes of a split frame, so the buffer always begins on a frame
        // boundary.
        const ssize_t n =
            ::read(m_fd, reinterpret_cast<char*>(buf.data()) + pending, buf.size() * 2 - pending);
        if (n <= 0) break;
        const double at = nowMs();
        if (m_raw)
            std::fwrite(reinterpret_cast<char*>(buf.data()) + pending, 1, static_cast<std::size_t>(n), m_raw);
        const std::size_t bytes = pending + static_cast<std::size_t>(n);
        // A frame is 4 bytes: 2 pending and 4096 new bytes make 1024 whole frames, with 2 bytes
        // carried over.
        const std::size_t whole = bytes / 4;
        bool loud = false, over = false;
        const int threshold = m_threshold.load();
        int peak = 0;
        for (std::size_t i = 0; i < 2 * whole; ++i) {
            const int v = std::abs(int(buf[i]));
            peak = std::max(peak, v);
            loud = loud || v > kLoud;
            over = over || v > threshold;
        }
        recent.push_back(peak);
        recentFrames.push_back(whole);
        std::uint64_t kept = 0;
        for (auto f : recentFrames) kept += f;
        // Drops the oldest read only while the others still span kRingingMs, and keeps at least
        // one.
        while (recent.size() > 1 &&
               kept - recentFrames.front() >= std::uint64_t(m_rate) * kRingingMs / 1000) {
            kept -= recentFrames.front();
            recent.erase(recent.begin());
            recentFrames.erase(recentFrames.begin());
        }
        m_ringing = *std::max_element(recent.begin(), recent.end());
        blocker.add(buf.data(), whole, m_blocks);
        frames += whole;
        // Each read estimates when recording began: 4800 frames at 48000 Hz, read at 1000 ms, give
        // 900 ms. A late read only pushes its estimate later, so the smallest is kept.
        m_firstBlockAt = std::min(m_firstBlockAt, at - 1000.0 * static_cast<double>(frames) / m_rate);
        pending = bytes - 4 * whole;
        if (pending) std::memmove(buf.data(), reinterpret_cast<char*>(buf.data()) + 4 * whole, pending);
        if (!loud) continue;
        m_lastLoud = at;
        // A non-zero m_heardAt blocks further stamps until the next arming.
        if (over && m_armedAt.load() > 0 && m_heardAt.load() == 0) m_heardAt = at;
    }
}

void SinkMonitor::arm() {
    m_threshold = kLoud;
    m_heardAt = 0;
    m_armedAt = nowMs();
}

void SinkMonitor::armOverRinging() {
    // Sound still ringing raises the bar, so its tail is less likely to count as the new sound.
    m_threshold = static_cast<int>(kLoud + kOver * m_ringing.load());
    m_heardAt = 0;
    m_armedAt = nowMs();
}

// Ending parec closes the pipe's last write end, which ends the reader's loop and lets the join
// return. The descriptor and raw file are closed only after that, since the reader uses both. The
// resets make a second call harmless.
void SinkMonitor::stop() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
    if (m_reader.joinable()) m_reader.join();
    if (m_fd >= 0) close(m_fd);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    if (m_raw) std::fclose(m_raw);
    m_pid = -1;
    m_fd = -1;
    m_raw = nullptr;
}

// Gives no blocks if the file can't be opened; an incomplete last millisecond is dropped.
std::vector<MonitorBlock> readRawRecording(const std::string& path, int rate) {
    std::vector<MonitorBlock> blocks;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return blocks;
    std::vector<std::int16_t> buf(2 * 4800);
    Blocker blocker(rate);
    std::size_t n;
    while ((n = std::fread(buf.data(), 4, buf.size() / 2, f)) > 0) blocker.add(buf.data(), n, blocks);
    std::fclose(f);
    return blocks;
}

}  // namespace tt::bench

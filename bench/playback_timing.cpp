// How far a played-back note lands from where it was recorded, in real time: twelve taps are
// recorded on the sound clock as the keyboards record them, then played back as the keyboards play
// them back (each note asked ahead of the clock for its frame, half a second ahead, once an app
// frame), at several app frame rates, idle and with a busy process on every core. The audio thread
// tops a simulated device up every 2 ms as the window's output does; the device plays by the wall
// clock (a late wake-up of its thread changes nothing of when its frames are heard), and what it
// plays is searched for the notes' onsets. The spread is the largest distance, over the notes, between
// a note's place in the playback and its place in the recording. The baseline is the same playback
// by the frame clock: each note played at the first app frame after its time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "busy_processes.h"
#include "platform/sound/audio_device.h"
#include "platform/sound/output_feeder.h"
#include "platform/sound/sound_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr int kPerMs = kRate / 1000;
constexpr int kBufferMs = 8;  // the window's device buffer
constexpr int kPumpMs = 2;    // and its top-up interval
constexpr double kAheadSeconds = 0.5;

const char* kBank = R"(soundfont: FluidR3Mono_GM.sf3
sounds:
  tick: {instrument: drums, tempo: 60, notes: "woodblock:1/8:127"}
)";

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A device that plays its buffer by the wall clock: every frame it holds is heard at the frame of
// the wall clock it is due, counted from the first write.
class WallClockDevice : public tt::AudioDevice {
public:
    int bufferFrames() const override { return kBufferMs * kPerMs; }
    int freeFrames() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        play();
        return bufferFrames() - static_cast<int>(m_queued.size() / 2);
    }
    int write(const float* stereo, int frames) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_startNs < 0) m_startNs = nowNs();
        play();
        frames = std::min(frames, bufferFrames() - static_cast<int>(m_queued.size() / 2));
        m_queued.insert(m_queued.end(), stereo, stereo + 2 * frames);
        return frames;
    }
    // The loudest channel of every frame heard so far, by its wall-clock frame.
    std::vector<float> heard() {
        std::lock_guard<std::mutex> lock(m_mutex);
        play();
        return m_heard;
    }

private:
    void play() {
        if (m_startNs < 0) return;
        const auto due = static_cast<std::size_t>((nowNs() - m_startNs) * kRate / 1'000'000'000);
        while (m_heard.size() < due) {
            float v = 0;
            if (m_queued.size() >= 2) {
                v = std::max(std::fabs(m_queued[0]), std::fabs(m_queued[1]));
                m_queued.pop_front();
                m_queued.pop_front();
            }
            m_heard.push_back(v);
        }
    }
    std::mutex m_mutex;  // the bench's device only: the engine's audio thread takes no lock of its own
    std::int64_t m_startNs = -1;
    std::deque<float> m_queued;
    std::vector<float> m_heard;
};

// The frames where the level rises out of a quiet of 15 ms.
std::vector<std::int64_t> onsets(const std::vector<float>& level, std::size_t from) {
    std::vector<std::int64_t> out;
    int quiet = 15;
    for (std::size_t ms = from / kPerMs; (ms + 1) * kPerMs <= level.size(); ++ms) {
        float loudest = 0;
        for (std::size_t f = ms * kPerMs; f < (ms + 1) * kPerMs; ++f) loudest = std::max(loudest, level[f]);
        if (loudest < 0.002f) {
            ++quiet;
            continue;
        }
        if (quiet >= 15 && loudest > 0.02f) {
            std::size_t f = ms * kPerMs;
            while (level[f] <= 0.02f) ++f;
            out.push_back(static_cast<std::int64_t>(f));
        }
        if (loudest > 0.02f || quiet < 15)
            quiet = 0;  // a rise between the two levels is still the quiet's end
    }
    return out;
}

struct Spread {
    double worstMs = -1;  // -1: a note was not heard
    double meanMs = 0;
};

// The audio thread's priority as the window's output asks for it: real time, else nice -10, else
// what it has.
const char* raisePriority() {
    sched_param param{};
    param.sched_priority = std::min(10, sched_get_priority_max(SCHED_FIFO));
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return "real-time";
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10) == 0) return "nice -10";
    return "normal";
}

// One recording and its playback; by the sound clock (ahead) or by the frame clock.
Spread run(int frameMs, bool ahead, std::mt19937& random) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    o.soundFont = std::string(TT_BUILD_DIR) + "/assets/sounds/FluidR3Mono_GM.sf3";
    tt::SoundEngine engine(tt::SoundBank::parse(kBank, "bench.yaml"), o, {});
    const std::vector<int> tapsMs = {0, 333, 700, 1000, 1400, 1750, 2081, 2500, 2850, 3200, 3600, 3950};
    WallClockDevice device;
    tt::OutputFeeder feeder(engine, device);
    engine.setTiming(nowNs, kBufferMs * kPerMs);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        raisePriority();
        while (!stop.load()) {
            feeder.feed();
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpMs));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The child's taps, each timed by the sound clock at the tap, as a key's press is.
    const auto t0 = Clock::now();
    std::vector<std::int64_t> recorded;
    for (int ms : tapsMs) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(ms));
        recorded.push_back(engine.clockFrames());
        engine.play("tick");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::size_t playbackFrom = device.heard().size();
    // The playback, one app frame at a time; a frame comes up to a third late, at random.
    std::uniform_int_distribution<int> late(0, frameMs / 3);
    const std::int64_t base = engine.clockFrames() + kRate / 10;
    std::size_t asked = 0, played = 0;
    auto frame = Clock::now();
    // The press of play asks for what comes first at once; each app frame then asks on.
    for (bool first = true; played < recorded.size() || asked < recorded.size(); first = false) {
        if (!first) {
            frame += std::chrono::milliseconds(frameMs);
            std::this_thread::sleep_until(frame + std::chrono::milliseconds(late(random)));
        }
        const std::int64_t now = engine.clockFrames();
        if (ahead) {
            for (; asked < recorded.size() &&
                   base + recorded[asked] - recorded[0] < now + kAheadSeconds * kRate;
                 ++asked)
                engine.playAt("tick", base + recorded[asked] - recorded[0]);
            played = asked;
        } else {
            for (; played < recorded.size() && base + recorded[played] - recorded[0] <= now; ++played)
                engine.play("tick");
            asked = played;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    stop = true;
    audio.join();
    const auto heard = onsets(device.heard(), playbackFrom);
    Spread s;
    if (std::getenv("TT_BENCH_VERBOSE"))
        std::fprintf(stderr, "  heard %zu onsets in the playback of %zu notes\n", heard.size(),
                     recorded.size());
    if (heard.size() != recorded.size()) return s;
    s.worstMs = 0;
    for (std::size_t i = 1; i < recorded.size(); ++i) {
        const double ms = std::fabs(double((heard[i] - heard[0]) - (recorded[i] - recorded[0]))) / kPerMs;
        s.worstMs = std::max(s.worstMs, ms);
        s.meanMs += ms / double(recorded.size() - 1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    tt::bench::BusyProcesses busy(static_cast<int>(cores));  // first, while the process is small
    std::mt19937 random(25);
    for (const bool loaded : {false, true}) {
        if (loaded) busy.start();
        for (const int frameMs : {16, 42, 100}) {
            Spread worst{0, 0}, frameClock{0, 0};
            bool missed = false;
            for (int r = 0; r < rounds; ++r) {
                const Spread s = run(frameMs, true, random);
                const Spread f = run(frameMs, false, random);
                if (s.worstMs < 0 || f.worstMs < 0) missed = true;
                worst.worstMs = std::max(worst.worstMs, s.worstMs);
                worst.meanMs += s.meanMs / rounds;
                frameClock.worstMs = std::max(frameClock.worstMs, f.worstMs);
            }
            if (missed) {
                std::printf(
                    "playback timing spread, %d ms frames%s: not measured | baseline - | a note was not "
                    "heard\n",
                    frameMs, loaded ? ", every core busy" : "");
                continue;
            }
            std::printf(
                "playback timing spread (worst of %d x 11 notes), %d ms frames%s: %.2f ms | baseline "
                "frame-clock playback %.2f ms | ratio %.2f\n",
                rounds, frameMs, loaded ? ", every core busy" : "", worst.worstMs, frameClock.worstMs,
                frameClock.worstMs > 0 ? worst.worstMs / frameClock.worstMs : 0.0);
            std::printf("  mean distance of a note from its recorded place: %.2f ms\n", worst.meanMs);
        }
    }
    busy.stop();
    return 0;
}

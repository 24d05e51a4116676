// After start, the audio thread neither allocates nor locks, whatever the app thread asks of it:
// a minute of rendering through the output's feeder with drumming, songs, chords, plays asked
// ahead and cancelled, stops, stalls and underruns counts no allocation and no lock on the thread
// that renders.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "counting_hooks.h"
#include "platform/sound/audio_device.h"
#include "platform/sound/output_feeder.h"
#include "platform/sound/sound_engine.h"
#include "sound_test_support.h"

namespace tt {
namespace {

constexpr int kRate = 48000;

// Takes whatever it is given into a buffer of 8 ms that it empties by 2 ms at each step.
class SinkingDevice : public AudioDevice {
public:
    int bufferFrames() const override { return kBuffer; }
    int freeFrames() override { return kBuffer - m_held; }
    int write(const float*, int frames) override {
        frames = std::min(frames, kBuffer - m_held);
        m_held += frames;
        return frames;
    }
    void play(int frames) { m_held = std::max(0, m_held - frames); }
    static constexpr int kBuffer = 384;

private:
    int m_held = 0;
};

// The counting works: what it should see, it sees.
TEST(AudioThread, CountingSeesAllocationsAndLocks) {
    std::mutex m;
    test::armCounting(true);
    const test::Counted before = test::counted();
    auto* p = new std::vector<int>(100);
    { std::lock_guard guard(m); }
    delete p;
    const test::Counted after = test::counted();
    test::armCounting(false);
    EXPECT_GE(after.allocations - before.allocations, 2);
    EXPECT_GE(after.locks - before.locks, 1);

    // Inside the synthesizer library too (C allocations, GLib locks): setting one up does both.
    test::armCounting(true);
    const test::Counted beforeEngine = test::counted();
    auto engine = test::makeEngine("sounds:\n  ding: {instrument: trumpet, tempo: 60, notes: c5}\n");
    const test::Counted afterEngine = test::counted();
    test::armCounting(false);
    EXPECT_GT(afterEngine.allocations - beforeEngine.allocations, 100);
    EXPECT_GT(afterEngine.locks - beforeEngine.locks, 0);
}

TEST(AudioThread, AMinuteOfRenderingAllocatesNothingAndTakesNoLock) {
    auto engine = test::makeEngine(R"(sounds:
  hit: {instrument: drums, tempo: 60, notes: "snare:1/4:127"}
  key: {instrument: piano, tempo: 60, notes: "c5:1/2"}
  chord: {instrument: piano, tempo: 60, notes: "c3+e3+g3+c4+e4+g4+c5+e5+g5+c6:2:127"}
  song:
    tempo: 120
    parts:
      - {name: tune, instrument: trumpet, notes: "c5 e5 g5 c6 g5 e5 c5 g4 | c5 e5 g5 c6 g5 e5 c5:2"}
      - {name: bass, instrument: organ, notes: "c3:4 g2:4 | c3:4 g2:4"}
)");
    std::atomic<std::int64_t> nowNs{0};
    engine->setTiming([&nowNs] { return nowNs.load(); }, SinkingDevice::kBuffer);
    SinkingDevice device;
    OutputFeeder feeder(*engine, device);

    constexpr int kSteps = 60 * 500;  // a minute in 2 ms steps
    std::atomic<int> step{0};
    std::atomic<int> answered{0};  // the last tenth of a second the app thread has asked for
    test::Counted during;
    std::thread audio([&] {
        // The output's start: the first buffers, as the device opens.
        for (int i = 0; i < 50; ++i) {
            feeder.feed();
            device.play(96);
        }
        test::armCounting(true);
        const test::Counted before = test::counted();
        for (int s = 0; s < kSteps; ++s) {
            // The minute follows the app thread, however late the machine lets it run, so that
            // every stall finds something sounding.
            if (s > 0 && s % 50 == 0)
                while (answered.load(std::memory_order_acquire) < s / 50) std::this_thread::yield();
            // Now and then the device or the thread stalls (a half second, two seconds), the
            // device runs dry, and the mix must keep to the clock.
            const bool stall = s % 5000 == 2500 || s % 13000 == 6000;
            nowNs += (stall ? (s % 13000 == 6000 ? 2000 : 500) : 2) * 1'000'000LL;
            if (s % 7000 == 3000) {  // the thread ran 20 ms late, the device dry
                nowNs += 20'000'000;
                device.play(SinkingDevice::kBuffer);
            }
            feeder.feed();
            device.play(96);
            step.store(s + 1, std::memory_order_release);
        }
        const test::Counted after = test::counted();
        test::armCounting(false);
        during = {after.allocations - before.allocations, after.locks - before.locks};
    });
    // The app thread drums at ten a second, plays keys, songs and chords, and stops everything now
    // and then, following the audio thread's minute; it also words the log as it goes.
    int asked = 0;
    while (step.load(std::memory_order_acquire) < kSteps) {
        const int s = step.load(std::memory_order_acquire);
        if (s / 50 > asked) {  // every 100 ms of the audio's minute
            asked = s / 50;
            engine->play(asked % 3 ? "hit" : "key");
            // A playback asks its notes ahead, some seconds at a time, and is stopped now and then.
            if (asked % 20 == 0)
                for (int i = 0; i < 30; ++i)
                    engine->playAt(i % 2 ? "key" : "hit", engine->clockFrames() + i * 4800);
            if (asked % 70 == 0) engine->cancelPlaysAhead();
            if (asked % 50 == 0) engine->play("song");
            if (asked % 90 == 0)
                for (int i = 0; i < 10; ++i) engine->play("chord");
            if (asked % 120 == 0) engine->stopAll();
            answered.store(asked, std::memory_order_release);
        }
        std::this_thread::yield();
    }
    audio.join();
    engine->flushLog();
    EXPECT_EQ(during.allocations, 0);
    EXPECT_EQ(during.locks, 0);
    // And the minute did go through every path.
    const auto counts = engine->counts();
    EXPECT_GT(counts.stalls, 0u);
    EXPECT_GT(counts.underruns, 0u);
    EXPECT_GT(asked, 500);
    EXPECT_GT(counts.aheadDropped, 0u) << "plays asked ahead came due in a stall";
}

}  // namespace
}  // namespace tt

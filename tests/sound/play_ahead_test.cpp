// Plays asked ahead for a frame of the engine's clock land on that frame, within one synthesizer
// block, whether the mix is rendered in big or small pieces, by a device in real time or by ticks,
// at any rate the app asks at; a stop or a cancel drops those that have not begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>

#include "platform/sound/audio_device.h"
#include "platform/sound/output_feeder.h"
#include "platform/sound/synthesizer.h"
#include "sound_test_support.h"

namespace tt {
namespace {

constexpr int kRate = 48000;
constexpr int kPerMs = kRate / 1000;

const char* kBank = R"(sounds:
  tick: {instrument: drums, tempo: 60, notes: "woodblock:1/8:127"}
  drone: {instrument: organ, tempo: 60, notes: "c3:30:40"}
)";

// The frames where the mix rises out of quiet: its first sample above `level` after `quietMs`
// whose every millisecond stayed below a tenth of it.
std::vector<std::int64_t> onsets(const std::vector<float>& stereo, float level = 0.02f, int quietMs = 15) {
    std::vector<std::int64_t> out;
    const std::size_t frames = stereo.size() / 2;
    auto at = [&](std::size_t f) { return std::max(std::fabs(stereo[2 * f]), std::fabs(stereo[2 * f + 1])); };
    int quiet = quietMs;  // milliseconds in a row below level / 10; quiet before the first
    for (std::size_t ms = 0; (ms + 1) * kPerMs <= frames; ++ms) {
        float loudest = 0;
        for (std::size_t f = ms * kPerMs; f < (ms + 1) * kPerMs; ++f) loudest = std::max(loudest, at(f));
        if (loudest < level / 10) {
            ++quiet;
            continue;
        }
        if (quiet >= quietMs && loudest > level) {
            std::size_t f = ms * kPerMs;
            while (at(f) <= level) ++f;
            out.push_back(static_cast<std::int64_t>(f));
        }
        if (loudest > level || quiet < quietMs) quiet = 0;
    }
    return out;
}

// Headless, driven by renders of any size: each play lands within a block of its frame, before it
// or on it (the synthesizer starts notes on its blocks).
TEST(PlayAhead, WithoutAClockEachPlayStartsOnTheBlockOfItsFrame) {
    for (const int piece : {17, 64, 240, 1024}) {
        SCOPED_TRACE("rendered " + std::to_string(piece) + " frames at a time");
        auto engine = test::makeEngine(kBank);
        const std::int64_t base = engine->clockFrames();
        const std::vector<std::int64_t> at = {base + 4800, base + 19'237, base + 31'999, base + 40'000};
        for (std::int64_t f : at) engine->playAt("tick", f);
        std::vector<float> out;
        std::vector<float> chunk(2 * static_cast<std::size_t>(piece));
        while (out.size() < 2 * std::size_t(kRate)) {
            engine->render(chunk.data(), piece);
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        const auto heard = onsets(out);
        ASSERT_EQ(heard.size(), at.size());
        // The woodblock's own attack: how far after its start the first loud sample comes.
        const std::int64_t attack = heard[0] - (at[0] - base) + Synthesizer::kBlock;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::int64_t error = heard[i] - attack - (at[i] - base);
            EXPECT_GE(error, -Synthesizer::kBlock) << "play " << i;
            EXPECT_LE(error, 0) << "play " << i;
        }
    }
}

// What waits ahead goes with a stop of all sounds or a cancel; what sounds already goes on after a
// cancel; a play due in the past starts at once, one due longer ago than the output waits for a
// play is dropped and counted.
TEST(PlayAhead, StopsCancelsAndPlaysDueInThePast) {
    struct Case {
        const char* what;
        std::function<void(SoundEngine&)> then;  // after the plays are asked, before any render
        int heard;                               // onsets in the second that follows
        std::uint64_t dropped;
    };
    const Case cases[] = {
        {"nothing more", [](SoundEngine&) {}, 2, 0},
        {"a stop of all sounds", [](SoundEngine& e) { e.stopAll(); }, 0, 0},
        {"a cancel", [](SoundEngine& e) { e.cancelPlaysAhead(); }, 0, 0},
        {"a play due 20 ms ago", [](SoundEngine& e) { e.playAt("tick", e.clockFrames() - 20 * kPerMs); }, 3,
         0},
        {"a play due a second ago", [](SoundEngine& e) { e.playAt("tick", e.clockFrames() - kRate); }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = test::makeEngine(kBank);
        test::render(*engine, kRate / 2);
        engine->playAt("tick", engine->clockFrames() + kRate / 4);
        engine->playAt("tick", engine->clockFrames() + kRate / 2);
        c.then(*engine);
        EXPECT_EQ(onsets(test::render(*engine, kRate)).size(), std::size_t(c.heard));
        EXPECT_EQ(engine->counts().aheadDropped, c.dropped);
    }
    // A cancel while a long sound plays leaves it playing.
    auto engine = test::makeEngine(kBank);
    engine->play("drone");
    engine->playAt("tick", engine->clockFrames() + kRate / 2);
    test::render(*engine, kRate / 4);
    engine->cancelPlaysAhead();
    const auto out = test::render(*engine, kRate);
    EXPECT_GT(test::rms(out, kRate / 2, kRate), 0.001) << "the drone sounds on";
}

// Plays a device in simulated real time, 1 ms at a time, fed every pumpMs by the output's feeder.
class RealTimeDevice : public AudioDevice {
public:
    explicit RealTimeDevice(int bufferFrames) : m_buffer(bufferFrames) {}
    int bufferFrames() const override { return m_buffer; }
    int freeFrames() override { return m_buffer - static_cast<int>(m_queued.size() / 2); }
    int write(const float* stereo, int frames) override {
        frames = std::min(frames, freeFrames());
        m_queued.insert(m_queued.end(), stereo, stereo + 2 * frames);
        return frames;
    }
    void playMillisecond() {
        for (int s = 0; s < 2 * kPerMs; ++s) {
            heard.push_back(m_queued.empty() ? 0.0f : m_queued.front());
            if (!m_queued.empty()) m_queued.pop_front();
        }
    }
    std::vector<float> heard;

private:
    int m_buffer;
    std::deque<float> m_queued;
};

struct Timing {
    const char* what;
    int bufferMs;
    int pumpMinMs, pumpMaxMs;  // the audio thread wakes after this long, at random between
    int appFrameMs;            // the app asks for what comes within its look-ahead once a frame
};

// A child's twelve taps with known times are recorded on the engine's clock, then played back by
// asking each play ahead, a look-ahead at a time, once an app frame; what a listener hears of the
// playback has the taps' times, within 2 ms, whatever the device's buffer, the audio thread's
// wake-ups and the app's frame rate.
TEST(PlayAhead, APlaybackOfTwelveTapsLandsWhereTheyWereRecorded) {
    const std::vector<int> tapsMs = {0, 333, 700, 1000, 1400, 1750, 2081, 2500, 2850, 3200, 3600, 3950};
    const Timing timings[] = {
        {"8 ms buffer, 2 ms pump, 60 frames a second", 8, 2, 2, 16},
        {"8 ms buffer, pump 1 to 6 ms, 24 frames a second", 8, 1, 6, 41},
        {"20 ms buffer, pump 5 to 15 ms, 5 frames a second", 20, 5, 15, 200},
        {"3 ms buffer, 1 ms pump, 1 frame a second", 3, 1, 1, 1000},
    };
    for (const Timing& t : timings) {
        SCOPED_TRACE(t.what);
        auto engine = test::makeEngine(kBank);
        std::int64_t nowNs = 0;
        engine->setTiming([&nowNs] { return nowNs; }, t.bufferMs * kPerMs);
        RealTimeDevice device(t.bufferMs * kPerMs);
        OutputFeeder feeder(*engine, device);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pump(t.pumpMinMs, t.pumpMaxMs);
        const int playbackMs = 4500, lengthMs = 9500, lookAheadMs = 2000;

        std::vector<std::int64_t> recorded;  // the taps, on the engine's clock
        std::int64_t start = 0;
        std::size_t asked = 0;
        int nextFeedMs = 0;
        for (int ms = 0; ms < lengthMs; ++ms) {
            nowNs = std::int64_t(ms) * 1'000'000;
            if (std::find(tapsMs.begin(), tapsMs.end(), ms - 200) != tapsMs.end()) {
                recorded.push_back(engine->clockFrames());
                engine->play("tick");
            }
            if (ms >= playbackMs && ms % t.appFrameMs == 0) {
                if (!start) start = engine->clockFrames() + 100 * kPerMs;  // the playback's first frame
                while (asked < recorded.size() &&
                       start + recorded[asked] - recorded[0] < engine->clockFrames() + lookAheadMs * kPerMs) {
                    engine->playAt("tick", start + recorded[asked] - recorded[0]);
                    ++asked;
                }
            }
            if (ms >= nextFeedMs) {
                feeder.feed();
                nextFeedMs = ms + pump(random);
            }
            device.playMillisecond();
        }
        ASSERT_EQ(recorded.size(), tapsMs.size());
        const auto heard = onsets(device.heard);
        ASSERT_EQ(heard.size(), 2 * tapsMs.size()) << "the taps, then their playback";
        double worstMs = 0;
        for (std::size_t i = 1; i < tapsMs.size(); ++i) {
            const std::int64_t played = heard[tapsMs.size() + i] - heard[tapsMs.size()];
            worstMs = std::max(worstMs, std::abs(double(played - (recorded[i] - recorded[0]))) / kPerMs);
        }
        EXPECT_LE(worstMs, 2.0);
        EXPECT_EQ(engine->counts().aheadDropped, 0u);
    }
}

}  // namespace
}  // namespace tt

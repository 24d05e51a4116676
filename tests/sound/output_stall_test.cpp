// When the output stalls while a child plays, what comes out after it is what the clock says, not
// what was saved up: no gap beyond the stall, no burst of the presses it held up, nothing at full
// scale. A fake device plays the mix in simulated real time, fed by the output's own feeder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "platform/sound/audio_device.h"
#include "platform/sound/limiter.h"
#include "platform/sound/output_feeder.h"
#include "sound_test_support.h"

namespace tt {
namespace {

constexpr int kRate = 48000;
constexpr int kPerMs = kRate / 1000;
constexpr int kBufferFrames = 8 * kPerMs;  // the device's buffer: 8 ms
constexpr int kPumpMs = 2;

const char* kBank = R"(sounds:
  drone: {instrument: organ, tempo: 60, notes: "c3:12:50"}
  hit: {instrument: drums, tempo: 60, notes: "snare:1/4:127"}
  run: {instrument: flute, tempo: 300, length: 1/2,
        notes: "60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89"}
)";

// Plays what it was given 1 ms at a time, as a device does in real time, into what a listener
// hears; a stalled device takes nothing and plays nothing.
class FakeDevice : public AudioDevice {
public:
    int bufferFrames() const override { return kBufferFrames; }
    int freeFrames() override { return kBufferFrames - static_cast<int>(m_queued.size() / 2); }
    int write(const float* stereo, int frames) override {
        frames = std::min(frames, freeFrames());
        m_queued.insert(m_queued.end(), stereo, stereo + 2 * frames);
        return frames;
    }
    void playMillisecond(bool stalled) {
        for (int f = 0; f < kPerMs; ++f)
            for (int c = 0; c < 2; ++c) {
                float v = 0;
                if (!stalled && !m_queued.empty()) {
                    v = m_queued.front();
                    m_queued.pop_front();
                }
                heard.push_back(v);
            }
    }
    std::vector<float> heard;  // interleaved stereo, 48 frames a millisecond

private:
    std::deque<float> m_queued;
};

enum class Stall { Device, Thread };  // the device takes nothing, or the feeding thread does not run

struct Session {
    std::map<int, std::vector<std::string>> plays;  // ms -> sounds asked then
    int stallAt = 0, stallMs = 0;
    Stall kind = Stall::Device;
    int lengthMs = 0;
};

// Plays a session through the engine, the output's feeder and the fake device on a simulated clock.
std::vector<float> heard(const Session& s, SoundEngine::Counts* counts = nullptr) {
    auto engine = test::makeEngine(kBank);
    std::int64_t nowNs = 0;
    engine->setTiming([&nowNs] { return nowNs; }, kBufferFrames);
    FakeDevice device;
    OutputFeeder feeder(*engine, device);
    for (int ms = 0; ms < s.lengthMs; ++ms) {
        nowNs = std::int64_t(ms) * 1'000'000;
        if (auto it = s.plays.find(ms); it != s.plays.end())
            for (const auto& name : it->second) engine->play(name);
        const bool stalled = ms >= s.stallAt && ms < s.stallAt + s.stallMs;
        if (ms % kPumpMs == 0 && !(stalled && s.kind == Stall::Thread)) feeder.feed();
        device.playMillisecond(stalled && s.kind == Stall::Device);
    }
    if (counts) *counts = engine->counts();
    return device.heard;
}

// The longest run of frames where both channels are silent, in milliseconds, within [fromMs, toMs).
double longestSilenceMs(const std::vector<float>& stereo, int fromMs, int toMs) {
    std::size_t run = 0, longest = 0;
    for (std::size_t f = std::size_t(fromMs) * kPerMs;
         f < std::size_t(toMs) * kPerMs && 2 * f + 1 < stereo.size(); ++f) {
        const bool silent = std::fabs(stereo[2 * f]) < 1e-4f && std::fabs(stereo[2 * f + 1]) < 1e-4f;
        run = silent ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return 1000.0 * static_cast<double>(longest) / kRate;
}

// The loudest 50 ms window (hop 1 ms) starting within [fromMs, toMs).
double loudestWindowRms(const std::vector<float>& stereo, int fromMs, int toMs) {
    double loudest = 0;
    for (int ms = fromMs; ms < toMs; ++ms)
        loudest =
            std::max(loudest, test::rms(stereo, std::size_t(ms) * kPerMs, std::size_t(ms + 50) * kPerMs));
    return loudest;
}

int firstSoundMs(const std::vector<float>& stereo, int fromMs) {
    for (std::size_t f = std::size_t(fromMs) * kPerMs; 2 * f + 1 < stereo.size(); ++f)
        if (std::fabs(stereo[2 * f]) > 1e-3f || std::fabs(stereo[2 * f + 1]) > 1e-3f)
            return static_cast<int>(f / kPerMs);
    return -1;
}

// A child drums at ten a second over a soft drone while the output stalls for 200 ms, then 2 s.
TEST(OutputStall, NoGapBeyondTheStallNoBurstNoSampleAtFullScale) {
    for (const Stall kind : {Stall::Device, Stall::Thread})
        for (const int stallMs : {200, 2000}) {
            SCOPED_TRACE(std::string(kind == Stall::Device ? "device" : "thread") + " stall of " +
                         std::to_string(stallMs) + " ms");
            Session s;
            s.kind = kind;
            s.lengthMs = 1500 + stallMs + 1500;
            s.plays[0] = {"drone"};
            for (int ms = 500; ms < s.lengthMs - 200; ms += 100) s.plays[ms].push_back("hit");
            // The loudest that one press sounds in this drumming, played without a stall.
            const auto steady = heard(s);
            const double onePress = loudestWindowRms(steady, 450, s.lengthMs - 100);
            ASSERT_GT(onePress, 2 * loudestWindowRms(steady, 100, 450)) << "a press stands out of the drone";

            s.stallAt = 1500;
            s.stallMs = stallMs;
            SoundEngine::Counts counts;
            const auto out = heard(s, &counts);
            const int resumed = s.stallAt + stallMs;
            // The feeding thread's stall ran the device dry; a stalled device never was.
            EXPECT_EQ(counts.underruns, kind == Stall::Thread ? 1u : 0u);
            EXPECT_EQ(counts.stalls, 1u);
            EXPECT_LE(longestSilenceMs(out, 100, s.lengthMs), stallMs + 8 + 3);
            // Two presses sounding together would be half as loud again at least.
            EXPECT_LE(loudestWindowRms(out, resumed, resumed + 500), 1.03 * onePress);
            EXPECT_LT(test::peak(out), Limiter::kCeiling + 1e-6f);
            // And the drumming goes on after it.
            EXPECT_GT(loudestWindowRms(out, resumed + 500, resumed + 1200), 0.9 * onePress);
        }
}

// A tune played through a stall of a second goes on with the note the clock has reached, not the
// one it was left at.
TEST(OutputStall, MusicResumesWhereTheClockSays) {
    for (const Stall kind : {Stall::Device, Stall::Thread}) {
        Session s;
        s.kind = kind;
        s.stallAt = 1000;
        s.stallMs = 1000;
        s.lengthMs = 3000;
        s.plays[0] = {"run"};  // key 60 + n at n tenths of a second
        const auto out = heard(s);
        const double hz = test::fundamentalHz(out, kRate, 2110 * kPerMs, 50 * kPerMs);

        EXPECT_NEAR(hz, 440.0 * std::pow(2.0, (81 - 69) / 12.0), 20.0)
            << (kind == Stall::Device ? "device" : "thread");
    }
}

// A press held up by a stall starts as the output resumes if it waited less than the lateness
// allowed and is dropped if it waited longer; two held up together keep the distance they were
// asked apart, as they sound when nothing stalls.
TEST(OutputStall, HeldUpPressesStartOneBufferAfterTheResumeApartOrNotAtAll) {
    struct Case {
        std::vector<int> waited;  // ms before the resume at which presses were asked
        int heard;                // how many of them sound
    };
    const Case cases[] = {
        {{20}, 1}, {{45}, 1}, {{80}, 0}, {{300, 150, 80}, 0}, {{120, 30}, 1}, {{40, 20}, 2},
    };
    constexpr int kResume = 1500;
    for (const Case& c : cases) {
        Session s;
        s.stallAt = 1000;
        s.stallMs = kResume - s.stallAt;
        s.lengthMs = kResume + 600;
        for (int w : c.waited) s.plays[kResume - w].push_back("hit");
        const auto out = heard(s);
        std::string which = "waited";
        for (int w : c.waited) which += " " + std::to_string(w);
        if (c.heard == 0) {
            EXPECT_EQ(test::peak(out), 0.0f) << which;
            continue;
        }
        // The device first plays the buffer of silence it held; the press follows within a buffer.
        const int first = firstSoundMs(out, kResume);
        EXPECT_GE(first, kResume) << which;
        EXPECT_LE(first, kResume + 8 + 3) << which;
        // As loud as that many presses asked as far apart with nothing stalled: together they
        // would be near twice as loud.
        Session steady;
        steady.lengthMs = s.lengthMs;
        for (int i = 0; i < c.heard; ++i)
            steady.plays[500 + c.waited.front() - c.waited[c.waited.size() - c.heard + i]].push_back("hit");
        const auto expected = heard(steady);
        const double loudest = loudestWindowRms(out, kResume, kResume + 200);
        EXPECT_NEAR(loudest, loudestWindowRms(expected, 450, 700), 0.05 * loudest) << which;
    }
}

// A play asked while the output starts (the instruments are still being prepared, the device has
// not yet taken its first buffer) waited for no stall: it plays once the mix begins.
TEST(OutputStall, APlayAskedWhileTheOutputStartsStillPlays) {
    SoundEngine::Options o;
    o.soundFont = test::soundFontPath();
    SoundEngine engine(SoundBank::parse(kBank, "test.yaml"), o, {});
    std::int64_t nowNs = 0;
    engine.setTiming([&nowNs] { return nowNs; }, kBufferFrames);
    FakeDevice device;
    OutputFeeder feeder(engine, device);
    engine.play("hit");
    engine.waitUntilReady();
    nowNs = 400'000'000;  // preparing took 400 ms
    feeder.feed();
    engine.play("hit");
    nowNs += 300'000'000;  // the device takes 300 ms to take its first buffer
    for (int ms = 0; ms < 300; ++ms, nowNs += 1'000'000) {
        if (ms % kPumpMs == 0) feeder.feed();
        device.playMillisecond(false);
    }
    EXPECT_GT(test::peak(device.heard), 0.05f);
    EXPECT_EQ(engine.counts().lateDropped, 0u);
    // Once started, the output drops what a stall held up.
    engine.play("hit");
    nowNs += 300'000'000;
    feeder.feed();
    EXPECT_EQ(engine.counts().lateDropped, 1u);
}

}  // namespace
}  // namespace tt

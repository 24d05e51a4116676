#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/sound/headless_audio_output.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_error.h"
#include "sound_test_support.h"

namespace tt {
namespace {

using test::fundamentalHz;
using test::makeEngine;
using test::peak;
using test::render;
using test::rms;

constexpr int kRate = 48000;

const char* kBank = R"(gain: 0.5
sounds:
  flute_a4: {instrument: flute, tempo: 60, notes: "a4:2"}
  flute_a3: {instrument: flute, tempo: 60, notes: "a3:2"}
  flute_c5: {instrument: flute, tempo: 60, notes: "c5:2"}
  organ_long: {instrument: organ, tempo: 60, notes: "c4+g4:10"}
  trumpet_e5: {instrument: trumpet, tempo: 60, notes: "e5:1"}
  late: {instrument: flute, tempo: 60, notes: "r:1/2 a4:1"}
)";

// A score note sounds at its pitch.
TEST(SoundEngine, NotesSoundAtTheirPitch) {
    auto engine = makeEngine(kBank);
    const struct {
        const char* sound;
        double hz;
    } cases[] = {{"flute_a4", 440.0}, {"flute_a3", 220.0}, {"flute_c5", 523.25}};
    for (const auto& c : cases) {
        engine->play(c.sound);
        auto out = render(*engine, kRate);
        double f = fundamentalHz(out, kRate, kRate / 4, 8192);
        EXPECT_NEAR(f, c.hz, 3.0) << c.sound;
        engine->stopAll();
        render(*engine, kRate / 10);
    }
}

// Notes start where their score puts them, and no earlier.
TEST(SoundEngine, NotesStartAtTheirBeat) {
    auto engine = makeEngine(kBank);
    engine->play("late");
    auto out = render(*engine, kRate);
    EXPECT_EQ(peak(out, 0, kRate / 2), 0.0f);
    EXPECT_GT(peak(out, kRate / 2, kRate / 2 + 2400), 0.01f);  // within 50 ms of its start
}

// A sound played again while it sounds starts a second instance that overlaps the first.
TEST(SoundEngine, PlaysOfOneSoundOverlap) {
    auto once = makeEngine(kBank);
    once->play("organ_long");
    auto single = render(*once, kRate / 2);
    const int voices = once->activeVoices();

    auto twice = makeEngine(kBank);
    twice->play("organ_long");
    twice->play("organ_long");
    auto doubled = render(*twice, kRate / 2);
    EXPECT_EQ(twice->activeVoices(), 2 * voices);
    EXPECT_EQ(twice->playingInstances(), 2);
    EXPECT_GT(rms(doubled, kRate / 4), 1.8 * rms(single, kRate / 4));

    // A later play of the same note does not cut the first one short.
    auto later = makeEngine(kBank);
    later->play("organ_long");
    render(*later, kRate / 4);
    later->play("organ_long");
    render(*later, kRate / 4);
    EXPECT_EQ(later->activeVoices(), 2 * voices);
}

// Stop all fades every voice out within a few milliseconds, without a click, and the next sound
// plays at once.
TEST(SoundEngine, StopAllFadesEverythingOut) {
    auto engine = makeEngine(kBank);
    engine->play("organ_long");
    engine->play("trumpet_e5");
    auto before = render(*engine, kRate / 2);
    float largestStep = 0;
    for (std::size_t i = 2 * (kRate / 4); i + 2 < before.size(); i += 2)
        largestStep = std::max(largestStep, std::fabs(before[i + 2] - before[i]));

    engine->stopAll();
    auto fade = render(*engine, kRate / 10);
    std::size_t lastSound = 0;
    for (std::size_t f = 0; f < fade.size() / 2; ++f)
        if (fade[2 * f] != 0 || fade[2 * f + 1] != 0) lastSound = f;
    EXPECT_GT(peak(fade, 0, 64), 0.05f);  // it was loud when the stop came
    EXPECT_GT(lastSound, 64u);            // and it fades rather than stopping dead
    EXPECT_LE(lastSound,
              static_cast<std::size_t>(Mixer::kFadeFrames + Synthesizer::kBlock + Limiter::kLookahead));
    EXPECT_LT(1000.0 * lastSound / kRate, 7.0);
    EXPECT_EQ(engine->activeVoices(), 0);
    EXPECT_EQ(engine->playingInstances(), 0);
    float fadeStep = std::fabs(fade[0] - before[before.size() - 2]);
    for (std::size_t i = 0; i + 2 < fade.size(); i += 2)
        fadeStep = std::max(fadeStep, std::fabs(fade[i + 2] - fade[i]));
    EXPECT_LE(fadeStep, 1.5f * largestStep);

    engine->stopAll();
    engine->play("trumpet_e5");
    auto next = render(*engine, kRate / 4);
    EXPECT_GT(peak(next, 0, kRate / 100), 0.01f);
}

// Stop all also silences notes that have ended but still ring, and samples.
TEST(SoundEngine, StopAllSilencesReleasedNotes) {
    auto engine = makeEngine("sounds:\n  bell: {instrument: bells, tempo: 60, notes: 'c5:1/10'}\n");
    engine->play("bell");
    render(*engine, kRate / 2);
    ASSERT_EQ(engine->playingInstances(), 0);
    ASSERT_GT(engine->activeVoices(), 0);
    engine->stopAll();
    render(*engine, Mixer::kFadeFrames + 2 * Synthesizer::kBlock);
    EXPECT_EQ(peak(render(*engine, kRate / 10)), 0.0f);
}

TEST(SoundEngine, UnknownSoundLogsAndPlaysNothing) {
    std::vector<std::string> log;
    auto engine = makeEngine(kBank, &log);
    EXPECT_TRUE(engine->has("flute_a4"));
    EXPECT_FALSE(engine->has("flute_b4"));
    engine->play("flute_b4");
    EXPECT_EQ(peak(render(*engine, kRate / 4)), 0.0f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("flute_b4"), std::string::npos);
}

// The app thread never waits for the audio thread: with nothing draining the queue, plays beyond
// its capacity are dropped at once with one log line, and those queued play when the audio runs.
TEST(SoundEngine, FullQueueDropsWithoutBlocking) {
    std::vector<std::string> log;
    auto engine = makeEngine(kBank, &log);
    for (int i = 0; i < 10000; ++i) engine->play("trumpet_e5");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("queue full"), std::string::npos);
    render(*engine, 512);
    EXPECT_EQ(engine->playingInstances(), Mixer::kMaxInstances);
    render(*engine, 32 * 64);  // the rest of the queue
    // Once it drains, plays are queued again and a later overflow is logged again.
    engine->play("trumpet_e5");
    for (std::size_t i = 0; i < SoundEngine::kQueueCapacity + 1; ++i) engine->play("trumpet_e5");
    EXPECT_EQ(log.size(), 2u);
}

// A run without audio still knows the names and logs unknown ones, and queues nothing.
TEST(SoundEngine, WithoutSynthesisChecksNamesOnly) {
    std::vector<std::string> log;
    SoundEngine::Options o;
    o.synthesize = false;
    SoundEngine engine(SoundBank::parse(kBank, "test.yaml"), o,
                       [&](const std::string& l) { log.push_back(l); });
    HeadlessAudioOutput out(engine);
    EXPECT_TRUE(engine.has("flute_a4"));
    for (int i = 0; i < 1000; ++i) engine.play("flute_a4");
    EXPECT_TRUE(log.empty());
    engine.play("nope");
    EXPECT_EQ(log.size(), 1u);
    out.advance(4800);
    EXPECT_EQ(peak(out.lastBlock()), 0.0f);
}

TEST(SoundEngine, PreparesInstrumentsInTheBackground) {
    SoundEngine::Options o;
    o.soundFont = test::soundFontPath();
    SoundEngine engine(SoundBank::parse(kBank, "test.yaml"), o, {});
    engine.play("flute_a4");
    engine.waitUntilReady();
    EXPECT_TRUE(engine.ready());
    EXPECT_GT(engine.prepareMilliseconds(), 0.0);
    auto out = render(engine, kRate / 4);  // the play queued during preparation is not lost
    EXPECT_GT(peak(out), 0.01f);
}

// A sample file plays at its own pitch whatever its rate, overlaps itself, and stops with a fade.
TEST(SoundEngine, PlaysSamples) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tt_sound_engine_samples_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open((dir / "tone.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 1000 * i / 22050.0));
        sf_writef_float(f, tone.data(), static_cast<sf_count_t>(tone.size()));
        sf_close(f);
    }
    SoundEngine::Options o;
    o.soundFont = test::soundFontPath();
    o.prepareInBackground = false;
    SoundEngine engine(
        SoundBank::parse("sounds:\n  tone: {sample: tone.wav, gain: 0.8}\n", (dir / "bank.yaml").string()), o,
        {});
    engine.play("tone");
    auto once = render(engine, kRate / 4);
    EXPECT_NEAR(peak(once), 0.2f, 0.01f);
    EXPECT_NEAR(fundamentalHz(once, kRate, 1000, 4096), 1000.0, 3.0);
    engine.play("tone");
    auto twice = render(engine, kRate / 8);
    EXPECT_EQ(engine.playingInstances(), 2);
    EXPECT_GT(rms(twice), 1.2 * rms(once));  // the two are out of phase by a quarter second

    engine.stopAll();
    render(engine, Mixer::kFadeFrames + Limiter::kLookahead);
    EXPECT_EQ(peak(render(engine, kRate / 10)), 0.0f);
    EXPECT_EQ(engine.playingInstances(), 0);
    std::filesystem::remove_all(dir);
}

TEST(SoundEngine, UnreadableSoundFontIsAnError) {
    for (const std::string& font : {std::string("/nonexistent.sf3"), std::string(TT_TEST_FIXTURES)}) {
        SoundEngine::Options o;
        o.soundFont = font;
        try {
            SoundEngine engine(SoundBank::parse(kBank, "test.yaml"), o, {});
            ADD_FAILURE() << font << " was taken for a SoundFont";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find(font), std::string::npos) << e.what();
        }
    }
    auto file = std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml";
    SoundEngine::Options o;
    o.soundFont = file;
    EXPECT_THROW(SoundEngine(SoundBank::parse(kBank, "test.yaml"), o, {}), SoundError);
}

}  // namespace
}  // namespace tt

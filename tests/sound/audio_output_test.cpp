#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QThread>
#include <filesystem>

#include "platform/sound/headless_audio_output.h"
#include "platform/sound/output_feeder.h"
#include "platform/sound/qt_audio_output.h"
#include "sound_test_support.h"

namespace tt {
namespace {

const char* kBank = R"(sounds:
  ding: {instrument: trumpet, tempo: 60, notes: "c5:1/2"}
  long: {instrument: trumpet, tempo: 60, notes: "c5:4"}
)";

std::vector<float> readWav(const std::string& path, int* rate) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> out(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    *rate = info.samplerate;
    return info.channels == 2 ? out : std::vector<float>{};
}

// The WAV of a headless run holds the played sound where the timeline played it, and silence before.
TEST(HeadlessAudioOutput, WritesTheMixOfTicksToWav) {
    auto path =
        (std::filesystem::temp_directory_path() / ("tt_headless_test_" + std::to_string(::getpid()) + ".wav"))
            .string();
    auto engine = test::makeEngine(kBank);
    {
        HeadlessAudioOutput out(*engine, path);
        out.advanceTicks(12);  // half a second at 24 frames per second
        engine->play("ding");
        out.advanceTicks(24);
        EXPECT_EQ(out.frames(), 72000u);
    }
    int rate = 0;
    auto wav = readWav(path, &rate);
    ASSERT_EQ(rate, 48000);
    ASSERT_EQ(wav.size(), 2u * 72000);
    EXPECT_EQ(test::peak(wav, 0, 24000), 0.0f);
    EXPECT_GT(test::peak(wav, 24000, 24000 + 480), 0.01f);  // within 10 ms of the play
    EXPECT_NEAR(test::fundamentalHz(wav, rate, 24000 + 4800, 4096), 523.25, 3.0);
    std::filesystem::remove(path);
}

// Ticks whose length is not a whole number of samples do not drift.
TEST(HeadlessAudioOutput, TicksDoNotDrift) {
    auto engine = test::makeEngine(kBank);
    HeadlessAudioOutput out(*engine);
    out.advanceTicks(3, 7);
    EXPECT_EQ(out.frames(), 20571u);  // 3 * 48000 / 7, rounded down
    for (int i = 0; i < 11; ++i) out.advanceTicks(1, 7);
    EXPECT_EQ(out.frames(), 96000u);
}

TEST(HeadlessAudioOutput, UnwritableFileIsAnError) {
    auto engine = test::makeEngine(kBank);
    EXPECT_ANY_THROW(HeadlessAudioOutput(*engine, "/nonexistent/dir/out.wav"));
}

// With no audio device the app runs silent: one log line, and plays are dropped, not queued.
TEST(QtAudioOutput, MissingDeviceRunsSilentWithOneLogLine) {
    std::vector<std::string> log;
    auto engine = test::makeEngine(kBank, &log);
    QtAudioOutput output(
        *engine, [&](const std::string& line) { log.push_back(line); }, 10, QAudioDevice());
    EXPECT_FALSE(output.playing());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no audio output device"), std::string::npos) << log[0];
    for (int i = 0; i < 1000; ++i) engine->play("ding");
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(test::peak(test::render(*engine, 4800)), 0.0f);
}

// Where the machine has an audio device, the output keeps it fed in real time from its own thread.
TEST(QtAudioOutput, FeedsARealDevice) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "no audio device on this machine";
    std::vector<std::string> log;
    auto engine = test::makeEngine(kBank, &log);
    QtAudioOutput output(*engine, [&](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(output.playing()) << (log.empty() ? "" : log[0]);
    EXPECT_GT(output.bufferMilliseconds(), 0.0);
    EXPECT_LE(output.bufferMilliseconds(), 2.0 * QtAudioOutput::kBufferMs);
    engine->play("long");
    // A device may take a moment to start; then it asks for about a second of sound per second.
    QElapsedTimer clock;
    clock.start();
    std::uint64_t startFrames = 0;
    qint64 startMs = 0;
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
        if (startFrames == 0 && engine->framesRendered() > 4800) {
            startFrames = engine->framesRendered();
            startMs = clock.elapsed();
        }
        if (startFrames && clock.elapsed() - startMs >= 1000) break;
    }
    ASSERT_GT(startFrames, 0u) << "the device never asked for sound";
    const double seconds = (clock.elapsed() - startMs) / 1000.0;
    const double rendered = (engine->framesRendered() - startFrames) / 48000.0;
    EXPECT_NEAR(rendered / seconds, 1.0, 0.2);
}

// Silence costs nothing: once nothing sounds the output stops asking for sound, and a play wakes
// it at once.
TEST(QtAudioOutput, SleepsThroughSilenceAndWakesForAPlay) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "no audio device on this machine";
    auto engine = test::makeEngine(kBank);
    QtAudioOutput output(*engine, {});
    ASSERT_TRUE(output.playing());
    engine->waitUntilReady();
    auto framesAfter = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return engine->framesRendered();
    };
    // A device may take a moment to start; then the output renders its silence and goes to sleep.
    const std::uint64_t silence = 48 * OutputFeeder::kSilenceBeforeSleepMs;
    for (int i = 0; i < 100 && engine->framesRendered() < silence; ++i) framesAfter(50);
    ASSERT_GE(engine->framesRendered(), silence) << "the device never asked for sound";
    framesAfter(200);
    const std::uint64_t asleep = engine->framesRendered();
    EXPECT_EQ(framesAfter(300), asleep) << "still rendering silence";
    engine->play("ding");
    EXPECT_GT(framesAfter(100), asleep) << "a play did not wake the output";
    // And it sleeps again once the sound has ended.
    framesAfter(1500 + 2 * OutputFeeder::kSilenceBeforeSleepMs);
    const std::uint64_t again = engine->framesRendered();
    EXPECT_EQ(framesAfter(300), again);
}

}  // namespace
}  // namespace tt

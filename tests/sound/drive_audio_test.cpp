// The built app under --drive --audio-out: the WAV holds what the script played, where it played it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "sound_test_support.h"

namespace tt {
namespace {

constexpr int kRate = 48000;
// Frames in one timeline tick: 48000 / 24 = 2000, so the offsets computed below are exact and
// never rounded.
constexpr int kTick = kRate / 24;

struct Played {
    const char* name;
    double hz;  // 0: not a single pitch
    // How long the sound is left to play before it is stopped; the pitch check reads almost 9000
    // frames in, so a pitched sound needs at least 5 ticks.
    int ticks;
};

// One of every instrument (its A, or its top note when it has no A) and every feedback sound.
const Played kScript[] = {
    {"piano_a4", 440.0, 24},   {"xylophone_a5", 880.0, 12},
    {"bells_a5", 0, 36},       {"flute_a5", 880.0, 24},
    {"marimba_a5", 880.0, 12}, {"guitar_a4", 440.0, 24},
    {"eguitar_a4", 440.0, 24}, {"violin_a4", 440.0, 24},
    {"trumpet_a4", 440.0, 24}, {"organ_a4", 440.0, 24},
    {"piano_e6", 1318.5, 24},  {"drum_bass", 0, 12},
    {"drum_snare", 0, 12},     {"drum_tom_high", 0, 12},
    {"drum_tom_low", 0, 12},   {"drum_cymbal", 0, 24},
    {"tambourine_hit", 0, 12}, {"stara1", 0, 24},
    {"good1", 0, 48},          {"wronig1", 0, 36},
    {"stara2", 0, 24},         {"good2", 0, 48},
    {"wronig2", 0, 36},        {"starr", 0, 24},
    {"goodd", 0, 48},          {"aaad", 0, 12},
    {"demo_organ", 0, 48},
};

// Gives an empty vector when the file can't be opened or isn't stereo at 48 kHz, which the
// caller's exact size check then reports as a failure.
std::vector<float> readWav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f || info.channels != 2 || info.samplerate != kRate) return {};
    std::vector<float> out(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

TEST(DriveAudio, WavHoldsEveryInstrumentAtItsPitch) {
    // A folder of its own: builds side by side may run this test at the same time.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto wav = (std::filesystem::path(dir.path().toStdString()) / "drive_audio.wav").string();
    // These opening commands use 4 ticks, which is why the count below starts at 4. Change one and
    // the other must follow, or each expected start shifts.
    QByteArray script = "tick 2\nstopall\ntick 2\n";
    std::vector<std::size_t> starts;
    std::size_t ticks = 4;
    for (const auto& p : kScript) {
        // The frame where this sound must begin, taken before its own ticks are added. The first
        // starts at 4 * 2000 = 8000; after its 24 ticks and the 2 silent ones, the second starts
        // at 30 * 2000 = 60000.
        starts.push_back(ticks * kTick);
        script +=
            QByteArray("play ") + p.name + "\ntick " + QByteArray::number(p.ticks) + "\nstopall\ntick 2\n";
        ticks += static_cast<std::size_t>(p.ticks) + 2;
    }

    QProcess app;
    app.start(QString(TT_BUILD_DIR) + "/tunetoy", {"--drive", "--audio-out=" + QString::fromStdString(wav)});
    ASSERT_TRUE(app.waitForStarted(10000));
    app.write(script);
    // Ends the app's standard input, so it sees that no more commands follow the script before the
    // wait for its exit.
    app.closeWriteChannel();
    ASSERT_TRUE(app.waitForFinished(60000));
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    for (const auto& line : app.readAllStandardOutput().split('\n')) {
        // Splitting on newlines leaves an empty piece after the last one, which is no reply.
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.startsWith("{\"ok\":true")) << line.toStdString();
        }
    }

    const auto audio = readWav(wav);
    // Two samples a frame for each scripted tick, no more and no less. Stopping here on a mismatch
    // also keeps the windows below inside the recording.
    ASSERT_EQ(audio.size(), 2 * ticks * kTick);
    for (std::size_t i = 0; i < std::size(kScript); ++i) {
        const auto& p = kScript[i];
        const std::size_t at = starts[i];
        const std::size_t end = at + static_cast<std::size_t>(p.ticks) * kTick;
        // Looks only at the second of the two ticks after a stop, which leaves the first for the
        // sound to die away; by then the mix must be exactly zero.
        EXPECT_EQ(test::peak(audio, at - kTick, at), 0.0f) << p.name << ": the stop before it left sound";
        EXPECT_GT(test::peak(audio, at, at + kRate / 50), 0.01f) << p.name << ": not heard within 20 ms";
        const float loudest = test::peak(audio, at, end);
        EXPECT_GT(loudest, 0.1f) << p.name;
        EXPECT_LT(loudest, 0.8f) << p.name;
        if (p.hz > 0) {
            // Measures from 100 ms in, past the attack, over 4096 frames (about 85 ms). The 1%
            // allowed is 4.4 Hz at 440, while a neighbouring key is about 6% away, so a wrong key
            // fails.
            const double hz = test::fundamentalHz(audio, kRate, at + kRate / 10, 4096);
            EXPECT_NEAR(hz, p.hz, p.hz * 0.01) << p.name;
            RecordProperty(std::string(p.name) + "_hz", std::to_string(hz));
        }
    }
    std::filesystem::remove(wav);
}

}  // namespace
}  // namespace tt

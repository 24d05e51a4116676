// Underruns of the real audio output while songs and random taps play, as the output itself counts
// them (its device found run dry): with a busy loop beside the app on every core (one process
// each), against the same run on an idle machine. The output's log lines (the audio thread's
// priority, each time it ran dry) are printed as they come. What a listener hears of such a run is
// bench_sound_gaps's to judge, from a recording.
//
//   bench_sound_underruns [--seconds N]     (N of load, default 60; a quarter of it idle)
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include "busy_processes.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_engine.h"

namespace {

void run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Result {
    std::uint64_t underruns = 0;
    int plays = 0;
};

// Songs now and then and taps every 100-600 ms, for `seconds`.
Result play(const tt::SoundBank& bank, tt::SoundEngine& engine, tt::QtAudioOutput& output, int seconds,
            std::mt19937& random) {
    std::vector<std::string> songs, taps;
    for (const auto& s : bank.sounds()) (!s.sample && s.score.seconds() > 4 ? songs : taps).push_back(s.name);
    if (taps.empty()) taps = songs;
    const std::uint64_t before = output.underruns();
    Result r;
    QElapsedTimer clock;
    clock.start();
    qint64 nextSong = 0;
    while (clock.elapsed() < seconds * 1000) {
        if (!songs.empty() && clock.elapsed() >= nextSong) {
            engine.play(songs[random() % songs.size()]);
            nextSong = clock.elapsed() + 8000;
            ++r.plays;
        }
        engine.play(taps[random() % taps.size()]);
        ++r.plays;
        run(100 + static_cast<int>(random() % 500));
    }
    engine.stopAll();
    r.underruns = output.underruns() - before;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(4, std::atoi(argv[++i]));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    tt::bench::BusyProcesses busy(static_cast<int>(cores));  // first, while the process is small
    QCoreApplication app(argc, argv);
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        std::printf("underruns under load: not measured | baseline - | no audio device on this machine\n");
        return 0;
    }
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    auto log = [](const std::string& line) { std::printf("  log: %s\n", line.c_str()); };
    const std::string bankFile = std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml";
    const tt::SoundBank bank = tt::SoundBank::load(bankFile);
    tt::SoundEngine engine(tt::SoundBank::load(bankFile), o, log);
    tt::QtAudioOutput output(engine, log);
    std::mt19937 random(15);
    run(2000);  // the device starts

    const Result idle = play(bank, engine, output, std::max(4, seconds / 4), random);
    run(500);

    busy.start();
    const Result loaded = play(bank, engine, output, seconds, random);
    busy.stop();
    run(200);
    engine.flushLog();
    std::printf(
        "underruns under load (%u busy processes, %d s, %d plays): %llu | baseline idle machine (%d s): %llu "
        "| device buffer %.3g ms throughout\n",
        cores, seconds, loaded.plays, static_cast<unsigned long long>(loaded.underruns),
        std::max(4, seconds / 4), static_cast<unsigned long long>(idle.underruns),
        output.bufferMilliseconds());
    return 0;
}

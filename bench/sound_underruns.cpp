// Underruns of the real audio output while songs and random taps play: with a busy loop beside the
// app on every core (one process each), against the same run on an idle machine. The output's
// log lines (the audio thread's priority, each change of the buffer) are printed as they come.
//
//   bench_sound_underruns [--seconds N]     (N of load, default 60; a quarter of it idle)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    double bufferMs = 0;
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
    r.bufferMs = output.bufferMilliseconds();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(4, std::atoi(argv[++i]));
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
    const double startMs = output.bufferMilliseconds();

    const Result idle = play(bank, engine, output, std::max(4, seconds / 4), random);
    run(500);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<pid_t> busy;
    for (unsigned i = 0; i < cores; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long spin = 0;
            for (;;) spin = spin + 1;
        }
        if (pid > 0) busy.push_back(pid);
    }
    const Result loaded = play(bank, engine, output, seconds, random);
    for (pid_t pid : busy) kill(pid, SIGKILL);
    for (pid_t pid : busy) waitpid(pid, nullptr, 0);
    run(200);
    std::printf(
        "underruns under load (%u busy processes, %d s, %d plays): %llu | baseline idle machine (%d s): %llu "
        "| "
        "buffer now %.3g ms (granted %.3g ms at the start)\n",
        cores, seconds, loaded.plays, static_cast<unsigned long long>(loaded.underruns),
        std::max(4, seconds / 4), static_cast<unsigned long long>(idle.underruns), loaded.bufferMs, startMs);
    return 0;
}

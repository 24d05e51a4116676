// What a child hears over a long session of fast play in the app's window: drum, tambourine and
// cymbal pads and piano keys tapped through XTest at 8 to 12 taps a second, songs started from the
// song pages and played over, and quiet spells long enough for the output to go to sleep. The
// default sink's monitor is recorded by parec at its default latency (as a listener's sound server
// would run it) and the recording alone is judged: the longest silence while an asked sound should
// sound, bursts louder than any two sounds together, and the peak sample.
//
//   bench_sound_gaps [--seconds N] [--busy N] [--seed N] [--keep DIR]
//   bench_sound_gaps --analyse DIR
//
// --busy N runs N busy processes beside the app (one per core: every core busy). --keep writes the
// recording (monitor.raw, 16-bit stereo at 48 kHz) and the asks (asks.txt) to DIR; --analyse judges
// such a folder again. TT_AUDIO_BUFFER_MS sets the device buffer asked for (default 8).

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_app.h"
#include "busy_processes.h"
#include "platform/display/button.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/services.h"
#include "platform/sound/headless_audio_output.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_engine.h"
#include "recording_analysis.h"
#include "sound_monitor.h"
#include "window_app.h"
#include "x_test.h"

namespace {

using tt::bench::Ask;
using tt::bench::nowMs;

// Passes every call on and notes when each sound was asked for.
class TimedSound : public tt::SoundPort {
public:
    explicit TimedSound(tt::SoundPort& inner) : m_inner(inner) { asks.reserve(100000); }
    void play(const std::string& name) override {
        asks.push_back({nowMs(), name});
        m_inner.play(name);
    }
    void stopAll() override {
        asks.push_back({nowMs(), {}});
        m_inner.stopAll();
    }
    bool has(const std::string& name) const override { return m_inner.has(name); }
    std::vector<Ask> asks;

private:
    tt::SoundPort& m_inner;
};

double bufferAskedMs() {
    const double ms = qEnvironmentVariable("TT_AUDIO_BUFFER_MS").toDouble();
    return ms >= 1 && ms <= 200 ? ms : tt::QtAudioOutput::kBufferMs;
}

// Each sound rendered alone, as the engine renders it for the device.
std::map<std::string, tt::bench::SoundShape> shapesOf(const std::set<std::string>& names) {
    tt::SoundEngine::Options o;
    o.prepareInBackground = false;
    tt::SoundEngine engine(tt::SoundBank::load(std::string(TT_BUILD_DIR) + "/assets/sounds/bank.yaml"), o,
                           {});
    tt::HeadlessAudioOutput out(engine);
    std::map<std::string, tt::bench::SoundShape> shapes;
    std::vector<float> stereo;
    for (const auto& name : names) {
        engine.stopAll();
        out.advance(4800);
        engine.play(name);
        constexpr std::size_t kBlock = tt::HeadlessAudioOutput::kBlockFrames;
        stereo.assign(2 * kBlock * (3 * 48000 / kBlock), 0.0f);  // about 3 s
        for (std::size_t f = 0; f < stereo.size() / 2; f += kBlock) {
            out.advance(static_cast<int>(kBlock));
            const auto& block = out.lastBlock();
            std::copy(block.begin(), block.end(), stereo.begin() + static_cast<std::ptrdiff_t>(2 * f));
        }
        shapes[name] = tt::bench::shapeOf(stereo, 48000);
    }
    return shapes;
}

std::set<std::string> soundsOf(const std::vector<Ask>& asks) {
    std::set<std::string> names;
    for (const Ask& a : asks)
        if (!a.sound.empty()) names.insert(a.sound);
    return names;
}

void report(const std::string& what, const std::vector<tt::bench::MonitorBlock>& blocks, double startMs,
            const std::vector<Ask>& asks) {
    const double buffer = bufferAskedMs();
    const auto r = tt::bench::listen(blocks, startMs, asks, shapesOf(soundsOf(asks)), buffer);
    std::printf(
        "longest silence while something plays (%s): %d ms at %.1f s | baseline one device buffer %.3g ms "
        "| ratio %.2f | %d of %d asks heard (ask to onset %.0f ms), %d silences over a buffer\n",
        what.c_str(), r.longestGapMs, r.longestGapAtS, buffer, r.longestGapMs / buffer, r.heard, r.asks,
        r.offsetMs, r.gapsOver);
    std::printf(
        "bursts (%s): %d | baseline goal 0 | loudest 50 ms %.0f RMS against %.0f for two sounds "
        "at their loudest\n",
        what.c_str(), r.bursts, r.loudestRms, r.burstRms);
    std::printf("peak sample (%s): %d | baseline full scale 32767 | ratio %.3f\n", what.c_str(), r.peak,
                r.peak / 32767.0);
    if (!qEnvironmentVariableIsEmpty("TT_BENCH_VERBOSE")) {
        for (const auto& [at, ms] : r.gaps) std::printf("  silence of %d ms at %.3f s\n", ms, at);
        for (double at : r.burstsAtS) std::printf("  burst at %.3f s\n", at);
    }
}

struct Page {
    const char* scene;
    int frame;
    std::vector<std::string> targets;  // paths from the root; empty: every key with a sound
};

tt::DisplayObject* find(tt::Root& root, const std::string& path) {
    tt::DisplayObject* at = &root;
    std::size_t from = 0;
    while (at && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        at = at->child(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return at;
}

void keysWithSound(tt::DisplayObject& o, std::vector<tt::DisplayObject*>& out) {
    if (!o.visible()) return;
    if (o.type() == tt::DisplayObject::Type::Button && !static_cast<tt::Button&>(o).def().downSound.empty())
        out.push_back(&o);
    for (const auto& c : o.children()) keysWithSound(*c, out);
}

int analyse(const std::string& dir) {
    std::ifstream in(dir + "/asks.txt");
    double start = 0;
    in >> start;
    std::vector<Ask> asks;
    double at;
    std::string name;
    while (in >> at >> name) asks.push_back({at, name == "-" ? std::string() : name});
    const auto blocks = tt::bench::readRawRecording(dir + "/monitor.raw");
    if (blocks.empty()) {
        std::fprintf(stderr, "%s/monitor.raw: nothing recorded\n", dir.c_str());
        return 1;
    }
    report("recorded in " + dir, blocks, start, asks);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 600, busy = 0;
    unsigned seed = 20;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(10, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--busy") && i + 1 < argc) busy = std::max(0, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--keep") && i + 1 < argc) keep = argv[++i];
        if (!std::strcmp(argv[i], "--analyse") && i + 1 < argc) return analyse(argv[++i]);
    }
    // Forked first, while this process is small and has no audio thread (see BusyProcesses).
    tt::bench::BusyProcesses spinners(busy);
    const std::string what = std::to_string(seconds) + " s of fast play in a window, " +
                             (busy ? std::to_string(busy) + " busy processes" : std::string("idle"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("longest silence while something plays (%s): not measured | baseline - | no X display\n",
                    what.c_str());
        return 0;
    }
    tt::bench::XTest xtest;
    if (!xtest.display) {
        std::printf("longest silence while something plays (%s): not measured | baseline - | no XTest\n",
                    what.c_str());
        return 0;
    }
    tt::bench::SinkMonitor monitor;
    if (!monitor.start(tt::bench::SinkMonitor::Latency::Default, 48000,
                       keep.empty() ? "" : keep + "/monitor.raw")) {
        std::printf(
            "longest silence while something plays (%s): not measured | baseline - | parec cannot start\n",
            what.c_str());
        return 0;
    }
    QGuiApplication qapp(argc, argv);
    tt::bench::WindowedApp window;
    if (!window.ok()) return 1;
    tt::App& app = window.app();
    tt::SoundPort* inner = app.services().sound;
    TimedSound timed(*inner);
    app.services().sound = &timed;
    tt::Root& root = *app.stage().root();

    const std::vector<Page> pads = {{"Scene 4", 11, {"snare/a", "cymbal/a"}},
                                    {"Scene 4", 9, {"bigDrum/a"}},
                                    {"Scene 4", 10, {"tambourine/a"}}};
    const Page piano{"Scene 4", 3, {}};
    const Page songs{"Scene 8", 3, {"m1/a", "m2/a", "m3/a", "m4/a", "m5/a"}};

    spinners.start();
    std::mt19937 random(seed);
    auto between = [&](int lo, int hi) {
        return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
    };
    // Opens a page and finds its targets where a press reaches them.
    auto targetsOf = [&](const Page& page) {
        window.open(page.scene, page.frame);
        std::vector<tt::DisplayObject*> found;
        if (page.targets.empty())
            keysWithSound(root, found);
        else
            for (const auto& path : page.targets)
                if (tt::DisplayObject* o = find(root, path)) found.push_back(o);
        std::vector<tt::DisplayObject*> reachable;
        for (auto* o : found)
            if (window.reachable(*o)) reachable.push_back(o);
        return reachable;
    };
    auto tap = [&](tt::DisplayObject& target) {
        const QPoint at = window.screenPointOf(target);
        xtest.moveTo(at.x(), at.y());
        tt::bench::runEventLoop(2);
        xtest.press();
        tt::bench::runEventLoop(between(20, 50));  // a child's tap
        xtest.release();
    };
    // Taps at 8 to 12 a second, press to press, for `ms`.
    auto play = [&](const Page& page, int ms) {
        const auto targets = targetsOf(page);
        if (targets.empty()) return;
        const double until = nowMs() + ms;
        while (nowMs() < until) {
            const double next = nowMs() + between(83, 125);
            tap(*targets[random() % targets.size()]);
            const double rest = next - nowMs();
            if (rest > 0) tt::bench::runEventLoop(static_cast<int>(rest));
        }
    };

    const double startedAt = nowMs();
    double nextQuiet = startedAt + 100'000;
    while (nowMs() - startedAt < seconds * 1000.0) {
        const int pick = between(0, 99);
        if (pick < 15) {
            const auto players = targetsOf(songs);
            if (!players.empty()) tap(*players[random() % players.size()]);
            tt::bench::runEventLoop(between(300, 800));
            play(pads[random() % pads.size()], between(3000, 6000));
        } else if (pick < 75) {
            play(pads[random() % pads.size()], between(3000, 10000));
        } else {
            play(piano, between(3000, 8000));
        }
        if (nowMs() >= nextQuiet) {  // long enough for the output to go to sleep
            tt::bench::runEventLoop(12'500);
            nextQuiet = nowMs() + 100'000;
        } else {
            tt::bench::runEventLoop(between(200, 1200));
        }
    }
    tt::bench::runEventLoop(1500);
    spinners.stop();
    tt::bench::runEventLoop(2500);  // the sound server's render-ahead reaches the recording
    monitor.stop();
    app.services().sound = inner;

    if (!keep.empty()) {
        std::ofstream out(keep + "/asks.txt");
        out.precision(12);
        out << monitor.firstBlockAt() << "\n";
        for (const Ask& a : timed.asks) out << a.atMs << " " << (a.sound.empty() ? "-" : a.sound) << "\n";
    }
    report(what, monitor.blocks(), monitor.firstBlockAt(), timed.asks);
    return 0;
}

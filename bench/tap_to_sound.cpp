// Press to sound in the app's window: an X press injected through XTest, to the first sample above
// -50 dBFS recorded from the sound server's monitor of the default sink (parec at low latency, so
// that the arrival of the sound is timed), median of N presses. Keys of the piano page, against the
// device buffer that the output was granted; and the drum, tambourine, snare and cymbal pads,
// against the keys. Each press is released 50 ms later, as a child's tap is, so that what answers
// the release rather than the press shows as that much later. Needs an X display (DISPLAY), libXtst and a
// PulseAudio server with parec; says so when one is missing. TT_AUDIO_BUFFER_MS sets the device buffer asked
// for (default: the app's own). The keys are also tapped at a child's cadence, a tap every 0.3 to 0.5 s with
// nothing silenced, against the taps from quiet.
//
//   bench_tap_to_sound [--taps N]
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench_app.h"
#include "platform/display/button.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/services.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound_port.h"
#include "sound_monitor.h"
#include "window_app.h"
#include "x_test.h"

namespace {

using tt::bench::nowMs;

tt::Button* keyWithSound(tt::DisplayObject& o) {
    if (!o.visible()) return nullptr;
    if (o.type() == tt::DisplayObject::Type::Button) {
        auto& b = static_cast<tt::Button&>(o);
        const tt::Rect r = b.boundsOnStage();
        if (!b.def().downSound.empty() && r.width >= 20 && r.height >= 20) return &b;
    }
    for (const auto& c : o.children())
        if (tt::Button* b = keyWithSound(*c)) return b;
    return nullptr;
}

constexpr double kHoldMs = 50;  // a child's tap, press to release

struct Timing {
    std::vector<double> ms;  // sorted
    int missed = 0;
    double median() const { return ms.empty() ? 0 : ms[ms.size() / 2]; }
};

// One tap: press, release kHoldMs later, listening all along; the time from the press to the first
// sample the monitor hears (none if nothing within `listenMs`). The release comes on time either way.
std::optional<double> tapAndListen(tt::bench::XTest& xtest, tt::bench::SinkMonitor& monitor,
                                   double listenMs) {
    const double t0 = nowMs();
    xtest.press();
    bool released = false;
    while (monitor.heardAt() == 0 && nowMs() - t0 < listenMs) {
        tt::bench::runEventLoop(1);
        if (!released && nowMs() - t0 >= kHoldMs) {
            xtest.release();
            released = true;
        }
    }
    const double heard = monitor.heardAt();
    if (!released) {
        while (nowMs() - t0 < kHoldMs) tt::bench::runEventLoop(1);
        xtest.release();
    }
    if (heard > 0) return heard - t0;
    return std::nullopt;
}

// Taps each target in turn, `taps` taps in all, as a child taps: from quiet, press, release 50 ms
// later; the time from the press to the first loud sample; then everything is silenced.
Timing pressToSound(tt::bench::WindowedApp& window, tt::bench::XTest& xtest, tt::bench::SinkMonitor& monitor,
                    const std::vector<tt::DisplayObject*>& targets, int taps) {
    Timing t;
    for (int i = 0; i < taps; ++i) {
        // Silence first: no loud sample for 300 ms.
        const double quietFrom = nowMs();
        while (nowMs() - monitor.lastLoudAt() < 300 && nowMs() - quietFrom < 5000)
            tt::bench::runEventLoop(20);
        const QPoint at = window.screenPointOf(*targets[static_cast<std::size_t>(i) % targets.size()]);
        xtest.moveTo(at.x(), at.y());
        tt::bench::runEventLoop(50);
        monitor.arm();
        if (const auto ms = tapAndListen(xtest, monitor, 1000))
            t.ms.push_back(*ms);
        else
            ++t.missed;
        tt::bench::runEventLoop(150);
        window.app().services().sound->stopAll();
        tt::bench::runEventLoop(300 + (i * 37) % 200);  // sometimes asleep again, sometimes not
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

// Taps a target as a child taps a key: a tap every 300 to 500 ms, each released 50 ms after its
// press, nothing silenced in between, so that the notes before still ring and the output never
// sleeps. The time from the press to the first sample that stands out of what rings. The first
// taps wake the output and fill the ringing; they are not counted.
Timing atChildsCadence(tt::bench::WindowedApp& window, tt::bench::XTest& xtest,
                       tt::bench::SinkMonitor& monitor, tt::DisplayObject& target, int taps) {
    constexpr int kWarmUp = 3;
    Timing t;
    const QPoint at = window.screenPointOf(target);
    xtest.moveTo(at.x(), at.y());
    tt::bench::runEventLoop(50);
    double next = nowMs();
    for (int i = 0; i < taps + kWarmUp; ++i) {
        while (nowMs() < next) tt::bench::runEventLoop(1);
        next = nowMs() + 300 + (i * 71) % 201;
        monitor.armOverRinging();
        const auto ms = tapAndListen(xtest, monitor, 250);
        if (i < kWarmUp) continue;
        if (ms)
            t.ms.push_back(*ms);
        else
            ++t.missed;
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

std::string spread(const Timing& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f to %.2f", t.ms.empty() ? 0.0 : t.ms.front(),
                  t.ms.empty() ? 0.0 : t.ms.back());
    return text + (t.missed ? ", " + std::to_string(t.missed) + " unheard" : std::string());
}

}  // namespace

int main(int argc, char** argv) {
    int taps = 20;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--taps") && i + 1 < argc) taps = std::max(3, std::atoi(argv[++i]));
    const char* what = "tap to sound in the window (XTest press to the sink's monitor)";
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("%s: not measured | baseline - | no X display\n", what);
        return 0;
    }
    tt::bench::XTest xtest;
    if (!xtest.display) {
        std::printf("%s: not measured | baseline - | no libXtst or the display does not open\n", what);
        return 0;
    }
    tt::bench::SinkMonitor monitor;
    if (!monitor.start(tt::bench::SinkMonitor::Latency::Low)) {
        std::printf("%s: not measured | baseline - | parec cannot start\n", what);
        return 0;
    }
    QGuiApplication qapp(argc, argv);
    tt::bench::WindowedApp window;
    if (!window.ok()) return 1;
    tt::Root& root = *window.app().stage().root();
    window.open("Scene 4", 3);
    tt::Button* key = keyWithSound(root);
    if (!key) {
        std::printf("%s: not measured | baseline - | no key with a sound on the keyboard page\n", what);
        return 0;
    }
    const Timing keys = pressToSound(window, xtest, monitor, {key}, taps);
    const Timing cadence = atChildsCadence(window, xtest, monitor, *key, taps);
    window.app().services().sound->stopAll();
    tt::bench::runEventLoop(300);

    // The pads, each on its own page.
    Timing pads;
    const struct {
        int frame;
        const char* control;
    } padPages[] = {{9, "bigDrum"}, {10, "tambourine"}, {11, "snare"}, {11, "cymbal"}};
    for (const auto& p : padPages) {
        window.open("Scene 4", p.frame);
        tt::DisplayObject* pad = root.child(p.control);
        tt::DisplayObject* a = pad ? pad->child("a") : nullptr;
        if (!a || !window.reachable(*a)) continue;
        const Timing one = pressToSound(window, xtest, monitor, {a}, std::max(3, taps / 4));
        pads.ms.insert(pads.ms.end(), one.ms.begin(), one.ms.end());
        pads.missed += one.missed;
    }
    std::sort(pads.ms.begin(), pads.ms.end());

    const QByteArray asked = qgetenv("TT_AUDIO_BUFFER_MS");
    const std::string bufferText =
        asked.isEmpty() ? QByteArray::number(tt::QtAudioOutput::kBufferMs).toStdString() : asked.toStdString();
    const char* buffer = bufferText.c_str();
    const double bufferMs = std::atof(buffer);
    if (keys.ms.empty()) {
        std::printf("%s, buffer asked %s ms: no tap heard in %d | baseline - | key @%s\n", what, buffer, taps,
                    key->className().c_str());
        return 0;
    }
    std::printf(
        "%s, buffer asked %s ms, median of %zu: %.2f ms (%s) | baseline device buffer %.3g ms | ratio %.2f\n",
        what, buffer, keys.ms.size(), keys.median(), spread(keys).c_str(), bufferMs,
        keys.median() / bufferMs);
    if (cadence.ms.empty()) {
        std::printf("tap to sound at a child's cadence, buffer asked %s ms: no tap heard | baseline - |\n",
                    buffer);
    } else {
        std::printf(
            "tap to sound at a child's cadence (a tap every 0.3-0.5 s, output awake), buffer asked %s ms, "
            "median of "
            "%zu: %.2f ms (%s) | baseline taps from quiet %.2f ms | ratio %.2f; goal 3 ms: ratio %.2f\n",
            buffer, cadence.ms.size(), cadence.median(), spread(cadence).c_str(), keys.median(),
            cadence.median() / keys.median(), cadence.median() / 3.0);
    }
    if (pads.ms.empty()) {
        std::printf("pad press to sound in the window, buffer asked %s ms: no press heard | baseline - |\n",
                    buffer);
        return 0;
    }
    std::printf(
        "pad press to sound in the window, buffer asked %s ms, median of %zu: %.2f ms (%s) | baseline key "
        "press "
        "to sound %.2f ms | ratio %.2f, %+.2f ms (goal: within 2 ms)\n",
        buffer, pads.ms.size(), pads.median(), spread(pads).c_str(), keys.median(),
        pads.median() / keys.median(), pads.median() - keys.median());
    return 0;
}

// Tap to sound in the app's window: an X press injected through XTest on a key of the piano
// keyboard page, to the first sample above -50 dBFS recorded from the sound server's monitor of the
// default sink (parec), median of N taps; against the device buffer that the output was granted.
// Needs an X display (DISPLAY), libXtst and a PulseAudio server with parec; says so when one is
// missing. TT_AUDIO_BUFFER_MS sets the device buffer asked for (default 8).
//
//   bench_tap_to_sound [--taps N]
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/button.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/services.h"
#include "platform/sound_port.h"

extern char** environ;

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// XTest, loaded at run time so that the benchmarks build without its headers.
struct XTest {
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Flush = int (*)(void*);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using ButtonFn = int (*)(void*, unsigned int, int, unsigned long);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    Open open = x11 ? reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay")) : nullptr;
    Close close = x11 ? reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay")) : nullptr;
    Flush flush = x11 ? reinterpret_cast<Flush>(dlsym(x11, "XFlush")) : nullptr;
    Motion motion = xtst ? reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    ButtonFn button = xtst ? reinterpret_cast<ButtonFn>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    void* display = open && motion && button ? open(nullptr) : nullptr;
    ~XTest() {
        if (display) close(display);
    }
};

// The sink's monitor, read by parec: when the first loud sample after `armedAt` arrived.
struct Monitor {
    pid_t pid = -1;
    int fd = -1;
    std::thread reader;
    std::atomic<bool> stop{false};
    std::atomic<double> armedAt{0};
    std::atomic<double> heardAt{0};
    std::atomic<double> lastLoud{0};

    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const char* argv[] = {"parec",
                              "--raw",
                              "--format=s16le",
                              "--rate=48000",
                              "--channels=2",
                              "--latency-msec=1",
                              "--process-time-msec=1",
                              "-d",
                              "@DEFAULT_MONITOR@",
                              nullptr};
        const int rc = posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        fd = fds[0];
        reader = std::thread([this] {
            std::vector<std::int16_t> buf(4096);
            while (!stop) {
                const ssize_t n = read(fd, buf.data(), buf.size() * 2);
                if (n <= 0) break;
                const double at = nowMs();
                bool loud = false;
                for (ssize_t i = 0; i < n / 2; ++i)
                    if (std::abs(static_cast<int>(buf[static_cast<std::size_t>(i)])) > 104)
                        loud = true;  // -50 dBFS
                if (!loud) continue;
                lastLoud = at;
                if (armedAt > 0 && heardAt == 0) heardAt = at;
            }
        });
        return true;
    }
    ~Monitor() {
        stop = true;
        if (pid > 0) kill(pid, SIGTERM);
        if (reader.joinable()) reader.join();
        if (fd >= 0) close(fd);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};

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
    XTest xtest;
    if (!xtest.display) {
        std::printf("%s: not measured | baseline - | no libXtst or the display does not open\n", what);
        return 0;
    }
    Monitor monitor;
    if (!monitor.start()) {
        std::printf("%s: not measured | baseline - | parec cannot start\n", what);
        return 0;
    }
    QGuiApplication qapp(argc, argv);
    tt::App app(tt::bench::defaultOptions());  // the build's defaults
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    tt::WindowSession session(
        app.stage(), app.renderer(),
        {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); }, [] {}, &app.surfaces()});
    session.show(false);
    tt::bench::runEventLoop(3000);
    tt::Root& root = *app.stage().root();
    root.fields().setInt("FrameLang", 2);
    root.showFrame("Scene 4", 3);
    for (int i = 0; i < 72 && app.wantsTicks(); ++i) app.tick();
    tt::bench::runEventLoop(500);
    tt::Button* key = keyWithSound(root);
    if (!key) {
        std::printf("%s: not measured | baseline - | no key with a sound on the keyboard page\n", what);
        return 0;
    }
    tt::StageWindow& w = session.window();
    const tt::Rect r = key->boundsOnStage();
    const QPointF device = w.letterbox().stageToDevice().map(QPointF(r.x + r.width / 2, r.y + r.height / 2));
    const QPoint global = w.mapToGlobal((device / w.devicePixelRatio()).toPoint());

    std::vector<double> ms;
    int missed = 0;
    for (int i = 0; i < taps; ++i) {
        // Silence first: no loud sample for 300 ms.
        const double quietFrom = nowMs();
        while (nowMs() - monitor.lastLoud.load() < 300 && nowMs() - quietFrom < 5000)
            tt::bench::runEventLoop(20);
        xtest.motion(xtest.display, -1, global.x(), global.y(), 0);
        xtest.flush(xtest.display);
        tt::bench::runEventLoop(50);
        monitor.heardAt = 0;
        const double t0 = nowMs();
        monitor.armedAt = t0;
        xtest.button(xtest.display, 1, 1, 0);
        xtest.flush(xtest.display);
        while (monitor.heardAt.load() == 0 && nowMs() - t0 < 1000) tt::bench::runEventLoop(1);
        const double heard = monitor.heardAt.load();
        monitor.armedAt = 0;
        xtest.button(xtest.display, 1, 0, 0);
        xtest.flush(xtest.display);
        if (heard > 0)
            ms.push_back(heard - t0);
        else
            ++missed;
        tt::bench::runEventLoop(150);
        app.services().sound->stopAll();
        tt::bench::runEventLoop(300 + (i * 37) % 200);  // sometimes asleep again, sometimes not
    }
    std::sort(ms.begin(), ms.end());
    const char* buffer =
        qgetenv("TT_AUDIO_BUFFER_MS").isEmpty() ? "8" : qgetenv("TT_AUDIO_BUFFER_MS").constData();
    const double bufferMs = std::atof(buffer);
    if (ms.empty()) {
        std::printf("%s, buffer asked %s ms: no tap heard in %d | baseline - | key @%s\n", what, buffer, taps,
                    key->className().c_str());
        return 0;
    }
    const double median = ms[ms.size() / 2];
    std::printf(
        "%s, buffer asked %s ms, median of %zu: %.2f ms (%.2f to %.2f%s) | baseline device buffer %.3g ms | "
        "ratio %.2f\n",
        what, buffer, ms.size(), median, ms.front(), ms.back(),
        missed ? (", " + std::to_string(missed) + " unheard").c_str() : "", bufferMs, median / bufferMs);
    return 0;
}

// CPU of the whole process (every thread: the app's, Qt's painting helpers and the audio output's)
// in the real window with its display loop and sound output, on screens a child sees: a still
// screen, the main menu (where only the small shop button animates), an instrument playing its
// tune after a tap, and a scratch-off stroke (a move every 1/24 s). Each is measured as the window
// draws it (only the changed parts) and, as the baseline, with a full redraw of the window at every
// drawing; the still screen's baseline is a naive loop that redraws the whole window 24 times a
// second. Figures are in % of one core and redraws per second.
//
//   bench_screen_cpu [--seconds N]     (uses the display in DISPLAY, else the offscreen platform)
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <QEventLoop>
#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/display_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host/display_loop.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"

namespace {

tt::DisplayObject* findClass(tt::DisplayObject& o, const std::string& name) {
    if (o.className() == name) return &o;
    for (const auto& c : o.children())
        if (auto* f = findClass(*c, name)) return f;
    return nullptr;
}

struct Figure {
    double cpuPercent = 0;
    double redrawsPerSecond = 0;
};

struct Bench {
    tt::App& app;
    tt::WindowSession& session;
    int seconds;

    // Measures `seconds` of the window after `setUp`; `during`, when given, runs 24 times a second.
    Figure measure(const std::function<void()>& setUp, const std::function<void(int)>& during, bool full,
                   bool naiveLoop = false) {
        tt::StageWindow& w = session.window();
        w.setPartialRedraws(!full);
        setUp();
        tt::bench::runEventLoop(300);
        QTimer driver;
        int step = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (during) during(step++);
            if (naiveLoop) w.update();
        });
        driver.setTimerType(Qt::PreciseTimer);
        if (during || naiveLoop) driver.start(1000 / 24);
        const auto paints0 = w.paints();
        const double cpu0 = tt::bench::cpuSeconds();
        tt::bench::runEventLoop(seconds * 1000);
        Figure f;
        f.cpuPercent = 100.0 * (tt::bench::cpuSeconds() - cpu0) / seconds;
        f.redrawsPerSecond = static_cast<double>(w.paints() - paints0) / seconds;
        driver.stop();
        w.setPartialRedraws(true);
        return f;
    }

    void showFrame(const std::string& scene, int frame, int settleTicks = 72) {
        tt::Root& root = *app.stage().root();
        root.showFrame(scene, frame);
        for (int i = 0; i < settleTicks && app.wantsTicks(); ++i) app.tick();
    }

    void tapClass(const std::string& name) {
        tt::DisplayObject* o = findClass(*app.stage().root(), name);
        if (!o) {
            std::fprintf(stderr, "no @%s on this screen\n", name.c_str());
            return;
        }
        const tt::Rect b = o->boundsOnStage();
        app.stage().pointerPress({b.x + b.width / 2, b.y + b.height / 2});
        app.stage().pointerRelease({b.x + b.width / 2, b.y + b.height / 2});
    }
};

void line(const char* what, const Figure& mine, const char* baseline, const Figure& base) {
    std::printf("%s: %.2f %% of a core, %.1f redraws/s | baseline %s %.2f %%, %.1f redraws/s | ratio %.2f\n",
                what, mine.cpuPercent, mine.redrawsPerSecond, baseline, base.cpuPercent,
                base.redrawsPerSecond, base.cpuPercent > 0 ? mine.cpuPercent / base.cpuPercent : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 4;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(1, std::atoi(argv[++i]));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    if (qEnvironmentVariableIsSet("TT_POOL"))
        QThreadPool::globalInstance()->setMaxThreadCount(qEnvironmentVariableIntValue("TT_POOL"));

    tt::App app(tt::bench::defaultOptions());  // the build's defaults
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    tt::WindowSession session(
        app.stage(), app.renderer(),
        {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); }, [] {}, &app.surfaces()});
    session.show(false);
    // A tablet-sized window: 1920 x 1152 device pixels hold the stage at 2.4 times.
    session.window().resize(1920, 1152);
    tt::bench::runEventLoop(3000);  // start-up and the advert loads
    app.stage().root()->fields().setInt("FrameLang", 2);
    Bench b{app, session, seconds};
    const char* platform = qPrintable(QGuiApplication::platformName());
    std::printf("window %dx%d on %s, %d s each\n", session.window().width(), session.window().height(),
                platform, seconds);

    auto still = [&] { b.showFrame("Scene 1", 3); };
    line("still screen", b.measure(still, {}, false), "naive 24 fps full redraws",
         b.measure(still, {}, true, true));

    auto menu = [&] { b.showFrame("Scene 2", 2, 24); };
    line("main menu", b.measure(menu, {}, false), "full redraw at 24 fps", b.measure(menu, {}, true));

    auto instrument = [&] {
        b.showFrame("Scene 3", 3);
        b.tapClass("Symbol4pi_298");
    };
    line("instrument animation (piano page, tapped)", b.measure(instrument, {}, false),
         "full redraw each frame", b.measure(instrument, {}, true));

    auto scratch = [&] {
        b.showFrame("Scene 6", 5);
        app.stage().pointerPress({400, 240});
    };
    auto stroke = [&](int step) {
        const double a = step * 0.35;
        app.stage().pointerMove({400 + 250 * std::cos(a), 240 + 150 * std::sin(a * 1.3)});
    };
    const Figure scratchMine = b.measure(scratch, stroke, false);
    app.stage().pointerRelease({400, 240});
    const Figure scratchFull = b.measure(scratch, stroke, true);
    app.stage().pointerRelease({400, 240});
    line("scratch stroke (a move every 1/24 s)", scratchMine, "full redraw each move", scratchFull);
    return 0;
}

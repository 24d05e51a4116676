// CPU of the whole process (every thread: the app's, Qt's painting helpers and the audio output's)
// in the real window with its display loop and sound output, on screens a child sees: a still
// screen, the main menu (where only the small shop button animates), an instrument playing its
// tune after a tap, and a scratch-off stroke (a move every 1/24 s). Each is measured as the window
// draws it (only the changed parts) and, as the baseline, with a full redraw of the window at every
// drawing; the still screen's baseline is a naive loop that redraws the whole window 24 times a
// second. Figures are in % of one core and redraws per second.
//
// Screens at rest: a screen the child has not touched for 10 s (the piano page, the main menu, the
// exit panel) and a section under the interstitial that its entry button showed, measured against
// what such a screen may cost, 0.5 % of a core.
//
//   bench_screen_cpu [--seconds N] [--resting]     (uses the display in DISPLAY, else the offscreen
//   platform; --resting: the screens at rest alone)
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
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/display_object.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host/display_loop.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "shell/nav_button_row.h"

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

    // Measures `seconds` of the window `waitMs` after `setUp`; `during`, when given, runs 24 times a
    // second.
    Figure measure(const std::function<void()>& setUp, const std::function<void(int)>& during, bool full,
                   bool naiveLoop = false, int waitMs = 300) {
        tt::StageWindow& w = session.window();
        w.setPartialRedraws(!full);
        setUp();
        tt::bench::runEventLoop(waitMs);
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
        tt::DisplayObject* a = o->child("a");
        const tt::Rect b = (a ? *a : *o).boundsOnStage();
        app.stage().pointerPress({b.x + b.width / 2, b.y + b.height / 2});
        app.stage().pointerRelease({b.x + b.width / 2, b.y + b.height / 2});
    }

    // The child's last touch: a tap on the corner of the stage, where nothing takes it.
    void touch() {
        app.stage().pointerPress({2, 2});
        app.stage().pointerRelease({2, 2});
    }

    // The main menu in English with its interstitial loaded, then the entry button of `scene`.
    void enterWithInterstitial(int scene) {
        showFrame("Scene 2", 2, 0);
        for (int i = 0; i < 100 && !app.simulatedAds().interstitialStatus().loaded; ++i)
            tt::bench::runEventLoop(100);
        for (const tt::NavButtonRow& r : tt::navButtonRows()) {
            if (r.interstitial && r.scene == scene && findClass(*app.stage().root(), r.className)) {
                tapClass(r.className);
                break;
            }
        }
        if (!app.simulatedAds().interstitialStatus().showing)
            std::fprintf(stderr, "the interstitial does not show over Scene %d\n", scene);
    }
};

constexpr double kRestingGoal = 0.5;  // % of a core that a screen at rest may cost

void restingLine(const char* what, const Figure& f) {
    std::printf(
        "%s: %.2f %% of a core, %.1f redraws/s | baseline goal for a screen at rest %.2f %% | ratio %.2f\n",
        what, f.cpuPercent, f.redrawsPerSecond, kRestingGoal, f.cpuPercent / kRestingGoal);
}

void line(const char* what, const Figure& mine, const char* baseline, const Figure& base) {
    std::printf("%s: %.2f %% of a core, %.1f redraws/s | baseline %s %.2f %%, %.1f redraws/s | ratio %.2f\n",
                what, mine.cpuPercent, mine.redrawsPerSecond, baseline, base.cpuPercent,
                base.redrawsPerSecond, base.cpuPercent > 0 ? mine.cpuPercent / base.cpuPercent : 0.0);
}

// Screens a child makes busy: each against a full redraw of the window.
void busyScreens(tt::App& app, Bench& b) {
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
}

// Screens at rest: nothing touched for 10 s, then measured.
void restingScreens(tt::App& app, Bench& b) {
    constexpr int untouchedMs = 10'000;
    auto untouched = [&](const std::function<void()>& setUp) {
        return b.measure(
            [&] {
                setUp();
                b.touch();
            },
            {}, false, false, untouchedMs);
    };
    restingLine("piano page, untouched for 10 s", untouched([&] { b.showFrame("Scene 3", 3, 0); }));
    restingLine("main menu, untouched for 10 s", untouched([&] { b.showFrame("Scene 2", 2, 0); }));
    restingLine("a section under its interstitial (Play, from its entry button)",
                b.measure([&] { b.enterWithInterstitial(4); }, {}, false, false, 1000));
    app.simulatedAds().closeInterstitial();
    restingLine("exit panel, untouched for 10 s", untouched([&] {
                    b.showFrame("Scene 2", 2, 0);  // from the section: the main menu afresh
                    tt::KeyEvent back;
                    back.key = tt::Key::Back;
                    app.stage().keyDown(back);
                }));
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 4;
    bool restingOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(1, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--resting")) restingOnly = true;
    }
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

    if (!restingOnly) busyScreens(app, b);
    restingScreens(app, b);
    return 0;
}

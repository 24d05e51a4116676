// CPU used by the whole app over 5 seconds on a still screen, with the real window and display
// loop (offscreen, or the X server of DISPLAY when one is given with --x11), and the redraws and
// timeline ticks in that time. A still screen should cost nothing: no redraw, no tick.
//
//   bench_idle_cpu [--x11] [--seconds N]
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host/display_loop.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"

namespace {

std::string where(tt::App& app) {
    const tt::Root* root = app.stage().root();
    const tt::SceneDef* s = root ? root->currentScene() : nullptr;
    return s ? s->name + " frame " + std::to_string(root->sceneLocalFrame()) : "nowhere";
}

}  // namespace

int main(int argc, char** argv) {
    bool x11 = false;
    int seconds = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--x11")) x11 = true;
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::max(1, std::atoi(argv[++i]));
    }
    if (!x11) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);

    tt::App app(tt::bench::defaultOptions());  // the build's defaults
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    tt::WindowSession session(app.stage(), app.renderer(),
                              {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); }, [] {}, &app.surfaces()});
    session.show(false);

    // The start screen once start-up and the advert loads are over; if something there keeps
    // playing, the main menu (English) and then the section menus, until one is still.
    const double startCpu = tt::bench::cpuSeconds();
    tt::bench::runEventLoop(3000);
    std::printf("start-up, 3 s: cpu %.3f s, redraws %llu, ticks %llu\n", tt::bench::cpuSeconds() - startCpu,
                static_cast<unsigned long long>(session.window().paints()),
                static_cast<unsigned long long>(session.loop().ticks()));
    const char* entries[] = {"Symbol88_16", "actios11_95", "actios22_96", "actios33_97", "actios66_100"};
    for (const char* entry : entries) {
        if (!app.wantsTicks()) break;
        tt::KeyEvent back;
        back.key = tt::Key::Back;
        if (std::string(entry) != "Symbol88_16") app.stage().keyDown(back);
        tt::bench::runEventLoop(500);
        for (const auto& c : app.stage().root()->children()) {
            if (c->className() == entry || (c->childClip("a") && c->className() == entry)) {
                const tt::Rect b = c->boundsOnStage();
                app.stage().pointerPress({b.x + b.width / 2, b.y + b.height / 2});
                app.stage().pointerRelease({b.x + b.width / 2, b.y + b.height / 2});
            }
        }
        tt::bench::runEventLoop(3000);
    }
    const bool still = !app.wantsTicks();
    tt::bench::runEventLoop(500);

    tt::StageWindow& w = session.window();
    const auto paints0 = w.paints();
    const auto ticks0 = session.loop().ticks();
    const double cpu0 = tt::bench::cpuSeconds();
    tt::bench::runEventLoop(seconds * 1000);
    const double cpu = tt::bench::cpuSeconds() - cpu0;
    const auto paints = w.paints() - paints0;
    const auto ticks = session.loop().ticks() - ticks0;
    std::printf("idle on %s (%s, %s): %d s, cpu %.3f s (%.2f %% of one core), redraws %llu, ticks %llu\n",
                where(app).c_str(), still ? "nothing animates" : "something still animates",
                qPrintable(QGuiApplication::platformName()), seconds, cpu, 100.0 * cpu / seconds,
                static_cast<unsigned long long>(paints), static_cast<unsigned long long>(ticks));
    return 0;
}

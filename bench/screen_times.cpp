// Time to draw every resting screen of the app and every frame of the animations on it at
// 1920 x 1152 (a 2.4x tablet), against the quarter of a 60 Hz frame (4.2 ms) that a screen may
// take. Each screen is shown, its own clips play until they rest (each of those frames drawn and
// timed, as a window draws them), then the resting screen is drawn five more times (the median
// counts). Instrument pages are also timed while their instrument plays after a tap. Animation
// frames are drawn as the window draws them (only what changed), resting screens whole; times are
// the process's CPU (every thread), with the window's settings (caching decided from the content).
// TT_AS_AUTHORED=1: the renderer's defaults instead (whole frames, caching only where marked).
//
//   bench_screen_times [--quick]     (--quick: English only)
// For looking into slow frames: TT_ONLY="Scene 7:5" (that screen alone), TT_SLOW_FRAMES=1 (each
// frame over the budget, its redrawn area and the layers made), TT_SHOT=DIR (a frame of each as drawn).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QThreadPool>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/display_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"

namespace {

constexpr double kScale = 2.4;
constexpr double kBudgetMs = 1000.0 / 60 / 4;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

tt::DisplayObject* findClass(tt::DisplayObject& o, const std::string& name) {
    if (o.className() == name) return &o;
    for (const auto& c : o.children())
        if (auto* f = findClass(*c, name)) return f;
    return nullptr;
}

// Which layers are made afresh in a drawing (for looking into slow frames).
struct LayerCounter : tt::RenderRecorder {
    void drawn(const tt::DisplayObject& o, std::string_view what, const QRectF& r) override {
        if (what != "layer") return;
        made += o.className() + "(" + std::to_string(int(r.width())) + "x" + std::to_string(int(r.height())) +
                ") ";
    }
    std::string made;
};

struct Worst {
    double ms = 0;
    std::string where;
    void see(double t, const std::string& w) {
        if (t > ms) {
            ms = t;
            where = w;
        }
    }
};

struct Timer {
    tt::App& app;
    QRect lastArea;
    int lastRects = 0;
    QImage target{static_cast<int>(800 * kScale), static_cast<int>(480 * kScale),
                  QImage::Format_ARGB32_Premultiplied};
    // The whole stage, or (changedOnly) what changed since the last drawing, as the window draws.
    double draw(bool changedOnly = false) {
        const double t0 = cpuMs();
        const QTransform toDevice = QTransform::fromScale(kScale, kScale);
        std::optional<QRegion> area;
        if (changedOnly) {
            area = app.renderer().changes(app.stage(), toDevice);
            if (area && area->isEmpty()) return cpuMs() - t0;
            lastArea = area ? area->boundingRect() : QRect(0, 0, 1920, 1152);
            lastRects = area ? area->rectCount() : 1;
        }
        QPainter p(&target);
        if (area) p.setClipRegion(*area);
        app.renderer().render(p, app.stage(), toDevice);
        p.end();
        return cpuMs() - t0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && !std::strcmp(argv[1], "--quick");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);  // as the app's window has it
    tt::App app(tt::bench::drivenOptions());
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    for (int i = 0; i < 400 && app.wantsTicks(); ++i) app.tick();
    tt::Root& root = *app.stage().root();
    const bool asAuthored = qEnvironmentVariableIsSet("TT_AS_AUTHORED");  // for comparing: no window settings
    app.renderer().setTracksChanges(!asAuthored);
    app.renderer().setAutoCaching(!asAuthored);
    Timer timer{app};
    LayerCounter layers;
    if (qEnvironmentVariableIsSet("TT_SLOW_FRAMES")) app.renderer().setRecorder(&layers);

    const std::vector<std::pair<std::string, std::vector<int>>> resting = {
        {"Scene 1", {3}},
        {"Scene 2", {2}},
        {"Scene 3", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Scene 4", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Scene 5", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Scene 6", {5, 6, 7, 8, 9, 10, 11, 12}},
        {"Scene 7", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Scene 8", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    const std::map<int, const char*> instruments = {
        {3, "Symbol4pi_298"}, {4, "_Group__311"},     {5, "Symbol25_380"}, {6, "Symbol6_418"},
        {7, "Symbol111_341"}, {8, "Symbolxulo1_314"}, {9, "Symbol8_400"},  {10, "Symbol40_397"},
        {11, "Symbol2d_388"}, {12, "Symbol4_414"},
    };
    const std::vector<std::pair<int, const char*>> languages =
        quick ? std::vector<std::pair<int, const char*>>{{2, "en"}}
              : std::vector<std::pair<int, const char*>>{{1, "ar"}, {2, "en"}, {3, "fr"}};

    Worst screen, frame;
    int screens = 0, frames = 0, screensOver = 0, framesOver = 0;
    double framesMs = 0;
    std::vector<std::pair<double, std::string>> perScreen;
    auto animate = [&](const std::string& where, int maxTicks) {
        for (int i = 0; i < maxTicks && app.wantsTicks(); ++i) {
            app.tick();
            layers.made.clear();
            const double t = timer.draw(!asAuthored);
            ++frames;
            framesMs += t;
            if (i == 30 && qEnvironmentVariableIsSet("TT_SHOT"))  // a look at a frame as drawn
                timer.target.save(qEnvironmentVariable("TT_SHOT") +
                                  QString::fromStdString("/" + where + ".png"));
            if (t > kBudgetMs) ++framesOver;
            if (t > kBudgetMs && qEnvironmentVariableIsSet("TT_SLOW_FRAMES"))
                std::fprintf(stderr, "slow frame: %s, tick %d: %.2f ms, redrawn %dx%d+%d+%d in %d rects\n",
                             where.c_str(), i + 1, t, timer.lastArea.width(), timer.lastArea.height(),
                             timer.lastArea.x(), timer.lastArea.y(), timer.lastRects);
            if (t > kBudgetMs && qEnvironmentVariableIsSet("TT_SLOW_FRAMES") && !layers.made.empty())
                std::fprintf(stderr, "  layers made: %s\n", layers.made.c_str());
            frame.see(t, where + ", tick " + std::to_string(i + 1));
        }
    };
    auto rest = [&](const std::string& where) {
        timer.draw();
        std::vector<double> t;
        for (int i = 0; i < 5; ++i) t.push_back(timer.draw());
        std::sort(t.begin(), t.end());
        ++screens;
        if (t[2] > kBudgetMs) ++screensOver;
        screen.see(t[2], where);
        perScreen.emplace_back(t[2], where);
    };
    for (const auto& [lang, code] : languages) {
        root.fields().setInt("FrameLang", lang);
        for (const auto& [scene, list] : resting) {
            for (int f : list) {
                const QString only = qEnvironmentVariable("TT_ONLY");  // "Scene 7:5": that screen alone
                if (!only.isEmpty() && only != QString::fromStdString(scene + ":" + std::to_string(f)))
                    continue;
                const std::string where = std::string(code) + " " + scene + " frame " + std::to_string(f);
                root.showFrame(scene, f);
                timer.draw();  // the screen's first frame
                animate(where, 72);
                rest(where);
                if (scene == "Scene 3" && instruments.count(f)) {
                    if (tt::DisplayObject* o = findClass(root, instruments.at(f))) {
                        const tt::Rect b = o->boundsOnStage();
                        app.stage().pointerPress({b.x + b.width / 2, b.y + b.height / 2});
                        app.stage().pointerRelease({b.x + b.width / 2, b.y + b.height / 2});
                        animate(where + " playing", 48);
                    }
                }
            }
        }
    }
    std::sort(perScreen.rbegin(), perScreen.rend());
    std::printf(
        "worst resting screen at 1920x1152 (%s): %.2f ms | baseline quarter-frame budget %.2f ms | ratio "
        "%.2f\n",
        screen.where.c_str(), screen.ms, kBudgetMs, screen.ms / kBudgetMs);
    std::printf(
        "worst animation frame at 1920x1152 (%s): %.2f ms | baseline quarter-frame budget %.2f ms | ratio "
        "%.2f\n",
        frame.where.c_str(), frame.ms, kBudgetMs, frame.ms / kBudgetMs);
    std::printf(
        "  resting screens over the budget: %d of %d; animation frames over it: %d of %d (mean %.2f ms)\n",
        screensOver, screens, framesOver, frames, frames ? framesMs / frames : 0.0);
    std::printf("  slowest resting screens:");
    for (std::size_t i = 0; i < perScreen.size() && i < 5; ++i)
        std::printf(" %s %.2f ms;", perScreen[i].second.c_str(), perScreen[i].first);
    std::printf("\n");
    return 0;
}

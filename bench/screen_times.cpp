// Time to draw every resting screen of the app and every frame a child makes it draw, at
// 1920 x 1152 (a 2.4x tablet), against the quarter of a 60 Hz frame (4.2 ms) that a frame should
// take and the whole frame (16.7 ms) that none may pass.
//
// The scripted pass: each screen is shown and its first frame drawn whole (timed apart: the frame
// of a jump); its own clips play until they rest (a song page to the end of its song); the resting
// screen is drawn five more times (the median counts). Then, on every page of the sections, every
// thing a child can tap (each trigger, key, pad, player, piece and region that takes the pointer,
// found on a grid of the stage; navigation buttons left out) is pressed and released, each drawn
// as the window draws after the event, and the page plays until it rests again (a song to its
// end). Frames are drawn as the window draws them (only what changed), resting screens whole;
// times are the process's CPU (every thread), with the window's settings (caching decided from
// the content). TT_AS_AUTHORED=1: the renderer's defaults instead (whole frames, caching only
// where marked).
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
#include <set>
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
#include "platform/display/button.h"
#include "platform/display/clip.h"
#include "platform/display/display_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"
#include "shell/nav_button_row.h"

namespace {

constexpr double kScale = 2.4;
constexpr double kBudgetMs = 1000.0 / 60 / 4;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kArrivalTicks = 72;  // a screen's own clips, three seconds
constexpr int kTapTicks = 150;     // what a tap starts, up to six seconds
constexpr int kSongTicks = 2400;   // a song, to its end
constexpr double kGridStep = 8;    // stage units between the points tried for things to tap

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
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
    // The whole stage, or (changedOnly) what changed since the last drawing, as the window draws;
    // nothing (and no time) when nothing that shows changed.
    std::optional<double> draw(bool changedOnly = false) {
        const double t0 = cpuMs();
        const QTransform toDevice = QTransform::fromScale(kScale, kScale);
        std::optional<QRegion> area;
        if (changedOnly) {
            if (!app.renderer().needsRedraw()) return std::nullopt;
            area = app.renderer().changes(app.stage(), toDevice);
            if (area && area->isEmpty()) {
                app.renderer().damage().clear();
                return std::nullopt;
            }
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

bool isNavButton(const tt::DisplayObject& o) {
    static const std::set<std::string> classes = [] {
        std::set<std::string> s;
        for (const tt::NavButtonRow& r : tt::navButtonRows()) s.insert(r.className);
        return s;
    }();
    for (const tt::DisplayObject* p = &o; p; p = p->parent())
        if (classes.count(p->className())) return true;
    return false;
}

// What a tap at p reaches: the nearest object on the hit path that is a plain button or listens
// to the pointer; null for the backdrop.
const tt::DisplayObject* tapTarget(tt::Stage& stage, tt::Point p) {
    for (const tt::DisplayObject* o = stage.hitTest(p); o && o != stage.root(); o = o->parent()) {
        if (o->type() == tt::DisplayObject::Type::Button || o->hasListener(tt::EventType::Press) ||
            o->hasListener(tt::EventType::Release) || o->hasListener(tt::EventType::Click))
            return o;
    }
    return nullptr;
}

std::string pathOf(const tt::DisplayObject& o) {
    std::string path;
    for (const tt::DisplayObject* p = &o; p && p->parent(); p = p->parent()) {
        const std::string step = p->name().empty() ? "@" + p->className() : p->name();
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

// One point for each thing to tap on the screen, in reading order.
std::vector<std::pair<tt::Point, std::string>> tapPoints(tt::Stage& stage) {
    std::vector<std::pair<tt::Point, std::string>> out;
    std::set<const tt::DisplayObject*> seen;
    for (double y = kGridStep / 2; y < tt::Stage::Height; y += kGridStep) {
        for (double x = kGridStep / 2; x < tt::Stage::Width; x += kGridStep) {
            const tt::DisplayObject* t = tapTarget(stage, {x, y});
            if (!t || isNavButton(*t) || !seen.insert(t).second) continue;
            out.emplace_back(tt::Point{x, y}, pathOf(*t));
        }
    }
    return out;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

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
    const bool slowFrames = qEnvironmentVariableIsSet("TT_SLOW_FRAMES");
    app.renderer().setTracksChanges(!asAuthored);
    app.renderer().setAutoCaching(!asAuthored);
    Timer timer{app};
    LayerCounter layers;
    if (slowFrames) app.renderer().setRecorder(&layers);

    const std::vector<std::pair<int, std::vector<int>>> screens = {
        {1, {3}},
        {2, {2}},
        {3, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {4, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {5, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {6, {5, 6, 7, 8, 9, 10, 11, 12}},
        {7, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {8, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    auto isSongPage = [](int scene, int frame) { return scene == 8 && frame >= 3 && frame <= 10; };
    const std::vector<std::pair<int, const char*>> languages =
        quick ? std::vector<std::pair<int, const char*>>{{2, "en"}}
              : std::vector<std::pair<int, const char*>>{{1, "ar"}, {2, "en"}, {3, "fr"}};

    Worst resting, worstFrame, firstOfScreen, firstAfterInstrumentTap;
    int restingScreens = 0, restingOver = 0, taps = 0, leftPage = 0;
    std::vector<double> frames;  // every timed frame of the pass but the screens' first ones
    std::map<std::pair<int, int>, Worst> perPage;  // (scene, frame): its worst frame in any language
    std::vector<double> danceParty;
    std::vector<std::pair<double, std::string>> perScreen;

    auto timed = [&](std::pair<int, int> page, const std::string& what, bool dance) {
        layers.made.clear();
        const std::optional<double> t = timer.draw(!asAuthored);
        if (!t) return;
        frames.push_back(*t);
        if (dance) danceParty.push_back(*t);
        worstFrame.see(*t, what);
        perPage[page].see(*t, what);
        if (*t > kBudgetMs && slowFrames) {
            std::fprintf(stderr, "slow frame: %s: %.2f ms, redrawn %dx%d+%d+%d in %d rects\n", what.c_str(),
                         *t, timer.lastArea.width(), timer.lastArea.height(), timer.lastArea.x(),
                         timer.lastArea.y(), timer.lastRects);
            if (!layers.made.empty()) std::fprintf(stderr, "  layers made: %s\n", layers.made.c_str());
        }
    };
    // Ticks until the screen rests or `maxTicks` pass, each tick's frame drawn and timed.
    auto play = [&](std::pair<int, int> page, const std::string& what, int maxTicks, bool dance) {
        for (int i = 0; i < maxTicks && app.wantsTicks(); ++i) {
            app.tick();
            timed(page, what + ", tick " + std::to_string(i + 1), dance);
            if (i == 30 && qEnvironmentVariableIsSet("TT_SHOT"))  // a look at a frame as drawn
                timer.target.save(qEnvironmentVariable("TT_SHOT") +
                                  QString::fromStdString("/" + what + ".png"));
        }
    };
    auto onPage = [&](int scene, int frame) {
        const tt::SceneDef* s = root.currentScene();
        return s && s->name == "Scene " + std::to_string(scene) && root.sceneLocalFrame() == frame;
    };

    for (const auto& [lang, code] : languages) {
        root.fields().setInt("FrameLang", lang);
        for (const auto& [scene, list] : screens) {
            for (int f : list) {
                const std::string sceneName = "Scene " + std::to_string(scene);
                const QString only = qEnvironmentVariable("TT_ONLY");  // "Scene 7:5": that screen alone
                if (!only.isEmpty() && only != QString::fromStdString(sceneName + ":" + std::to_string(f)))
                    continue;
                const std::pair<int, int> page{scene, f};
                const std::string where = std::string(code) + " " + sceneName + " frame " + std::to_string(f);
                const bool dance = scene == 8 && f == 12;
                root.showFrame(sceneName, f);
                if (const std::optional<double> t = timer.draw()) firstOfScreen.see(*t, where);
                play(page, where, isSongPage(scene, f) ? kSongTicks : kArrivalTicks, dance);
                // At rest: the whole screen, five times.
                timer.draw();
                std::vector<double> t;
                for (int i = 0; i < 5; ++i) t.push_back(timer.draw().value_or(0));
                std::sort(t.begin(), t.end());
                ++restingScreens;
                if (t[2] > kBudgetMs) ++restingOver;
                resting.see(t[2], where);
                perScreen.emplace_back(t[2], where);
                if (scene < 3) continue;
                // Every thing to tap on the page, one after another.
                bool firstTap = true;
                for (const auto& [p, target] : tapPoints(app.stage())) {
                    if (!onPage(scene, f)) {
                        ++leftPage;
                        root.showFrame(sceneName, f);
                        timer.draw();
                    }
                    const std::string tap = where + ", tap on " + target;
                    ++taps;
                    app.stage().pointerPress(p);
                    timed(page, tap + " (press)", dance);
                    app.stage().pointerRelease(p);
                    const std::size_t before = frames.size();
                    timed(page, tap + " (release)", dance);
                    const bool instrument = scene == 3 && f >= 3;
                    play(page, tap, isSongPage(scene, f) ? kSongTicks : kTapTicks, dance);
                    if (instrument && firstTap && frames.size() > before)
                        firstAfterInstrumentTap.see(
                            *std::max_element(frames.begin() + static_cast<long>(before), frames.end()), tap);
                    firstTap = false;
                }
            }
        }
    }
    std::sort(perScreen.rbegin(), perScreen.rend());
    const auto over = [&](double limit) {
        return std::count_if(frames.begin(), frames.end(), [&](double t) { return t > limit; });
    };
    double mean = 0;
    for (double t : frames) mean += t;
    mean = frames.empty() ? 0 : mean / static_cast<double>(frames.size());

    std::printf(
        "worst resting screen at 1920x1152 (%s): %.2f ms | baseline quarter-frame budget %.2f ms | ratio "
        "%.2f\n",
        resting.where.c_str(), resting.ms, kBudgetMs, resting.ms / kBudgetMs);
    std::printf("  resting screens over the budget: %d of %d; slowest:", restingOver, restingScreens);
    for (std::size_t i = 0; i < perScreen.size() && i < 5; ++i)
        std::printf(" %s %.2f ms;", perScreen[i].second.c_str(), perScreen[i].first);
    std::printf("\n");
    const double p99 = percentile(frames, 0.99);
    std::printf(
        "99th percentile frame of the scripted pass at 1920x1152 (%zu frames, %d taps): %.2f ms | baseline "
        "quarter-frame budget %.2f ms | ratio %.2f\n",
        frames.size(), taps, p99, kBudgetMs, p99 / kBudgetMs);
    std::printf(
        "worst frame of the scripted pass at 1920x1152 (%s): %.2f ms | baseline a 60 Hz frame %.2f ms | "
        "ratio "
        "%.2f\n",
        worstFrame.where.c_str(), worstFrame.ms, kFrameMs, worstFrame.ms / kFrameMs);
    std::printf("  frames over 16.7 ms: %ld; over 4.2 ms: %ld of %zu (mean %.2f ms, median %.2f ms)%s\n",
                static_cast<long>(over(kFrameMs)), static_cast<long>(over(kBudgetMs)), frames.size(), mean,
                percentile(frames, 0.5), leftPage ? "; some taps left their page" : "");
    if (!firstAfterInstrumentTap.where.empty())
        std::printf(
            "first frames after an instrument page's first tap, worst (%s): %.2f ms | baseline a 60 Hz frame "
            "%.2f ms | ratio %.2f\n",
            firstAfterInstrumentTap.where.c_str(), firstAfterInstrumentTap.ms, kFrameMs,
            firstAfterInstrumentTap.ms / kFrameMs);
    if (!danceParty.empty()) {
        double sum = 0;
        for (double t : danceParty) sum += t;
        const double danceMean = sum / static_cast<double>(danceParty.size());
        std::printf(
            "Dance party page (Scene 8 frame 12), mean redraw (%zu frames, worst %.2f ms): %.2f ms | "
            "baseline "
            "quarter-frame budget %.2f ms | ratio %.2f\n",
            danceParty.size(), *std::max_element(danceParty.begin(), danceParty.end()), danceMean, kBudgetMs,
            danceMean / kBudgetMs);
    }
    std::printf("  the first frame of a screen (a jump, drawn whole), worst: %.2f ms (%s)\n",
                firstOfScreen.ms, firstOfScreen.where.c_str());
    std::printf("  each page's worst frame:\n");
    for (const auto& [page, w] : perPage)
        std::printf("    Scene %d frame %d: %.2f ms (%s)\n", page.first, page.second, w.ms, w.where.c_str());
    return 0;
}

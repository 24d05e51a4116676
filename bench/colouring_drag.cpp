// The colouring page as a child uses it, on the real content: the cost of one pointer move over
// the picture (finding what is under it), of one drag step of the zoomed, coloured picture with
// its redraw, and of one fill with its redraw, at 800 x 480 and at 1920 x 1152.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/render/renderer.h"

namespace {

// The clip pointer is borrowed from the display tree that app owns, so it is usable only while app
// lives and keeps that clip.
struct Page {
    std::unique_ptr<tt::App> app;
    tt::DisplayObject* colouring = nullptr;
};

// Stops as soon as nothing wants ticks, and after 72 ticks at the latest, so a clip that plays
// forever cannot hang the set-up.
void settle(tt::App& app) {
    for (int i = 0; i < 72 && app.wantsTicks(); ++i) app.tick();
}

// Goes through the stage like a real pointer, so the tap reaches whatever lies at the middle of
// the bounds, which need not be the object itself.
void tapCentre(tt::Stage& stage, tt::DisplayObject& o) {
    const tt::Rect b = o.boundsOnStage();
    const tt::Point p{b.x + b.width / 2, b.y + b.height / 2};
    stage.pointerPress(p);
    stage.pointerRelease(p);
}

// The real content on the colouring page, every region filled from the palette in turn.
Page& page() {
    // Built once, on the first call, and then shared: a benchmark starts from the state the
    // previous one left. Callers fetch it before their timed loop, which keeps the set-up out of
    // the figures.
    static Page pg = [] {
        Page r;
        r.app = std::make_unique<tt::App>(tt::bench::drivenOptions());
        if (!tt::bench::loadContent(*r.app)) std::exit(1);
        r.app->start();
        settle(*r.app);
        tt::Root& root = *r.app->stage().root();
        root.fields().setInt("FrameLang", 2);
        root.showFrame("Scene 5", 12);
        settle(*r.app);
        r.colouring = root.child("colouring");
        if (!r.colouring || !r.colouring->child("color_mc") || !r.colouring->child("pallet_mc")) {
            std::fprintf(stderr, "no colouring page on Scene 5 frame 12\n");
            std::exit(1);
        }
        tt::Stage& stage = r.app->stage();
        const auto& buttons = r.colouring->child("pallet_mc")->children();
        int k = 0;
        for (const auto& region : r.colouring->child("color_mc")->children()) {
            if (region->name() == "lines_movie" || region->name().empty()) continue;
            // Steps through the palette five buttons at a time, wrapping round: with 12 buttons
            // the order is 0, 5, 10, 3, 8.
            tt::DisplayObject* button = buttons[(k++ * 5) % buttons.size()].get();
            if (button->name().empty()) continue;
            // The colour has to be picked before the region is tapped.
            tapCentre(stage, *button);
            // a point inside the region: the middle of its bounds may belong to a region above
            const tt::Rect b = region->boundsOnStage();
            // Tries a 7 by 7 grid at eighths of the bounds, row by row, until the hit test returns
            // this very region. For x 100 and width 80 the columns are 110, 120, up to 170. A
            // region covered at all 49 points stays unfilled.
            for (int j = 1; j < 8; ++j) {
                bool done = false;
                for (int i = 1; i < 8 && !done; ++i) {
                    const tt::Point p{b.x + b.width * i / 8, b.y + b.height * j / 8};
                    if (stage.hitTest(p) == region.get()) {
                        stage.pointerPress(p);
                        stage.pointerRelease(p);
                        done = true;
                    }
                }
                if (done) break;
            }
        }
        settle(*r.app);
        return r;
    }();
    return pg;
}

void hitTestOverThePicture(benchmark::State& state) {
    Page& pg = page();
    tt::Stage& stage = pg.app->stage();
    int i = 0;
    for (auto _ : state) {
        // Scatters the points over x 30 to 449 and y 100 to 459: first (30, 100), then (67, 153).
        // The two cycles, 420 and 360 long, repeat together only after 2520 points.
        const tt::Point p{30.0 + (i * 37) % 420, 100.0 + (i * 53) % 360};
        benchmark::DoNotOptimize(stage.hitTest(p));
        ++i;
    }
}

void dragStepZoomed(benchmark::State& state) {
    Page& pg = page();
    tt::Stage& stage = pg.app->stage();
    // Benchmark arguments are integers, so the scale comes in tenths: 24 means 2.4, which makes
    // the target 1920 x 1152.
    const double scale = state.range(0) / 10.0;
    QImage target(static_cast<int>(800 * scale), static_cast<int>(480 * scale),
                  QImage::Format_ARGB32_Premultiplied);
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    tt::Renderer& renderer = pg.app->renderer();
    tapCentre(stage, *pg.colouring->child("BBBB"));
    // The pointer stays down for the whole loop, which makes each move below a drag step.
    stage.pointerPress({240, 280});
    int i = 0;
    for (auto _ : state) {
        // d runs from -20 to 19 and starts again, so the drag stays near its origin however many
        // iterations are run.
        const double d = (i++ % 40) - 20;  // back and forth by up to 20 units
        stage.pointerMove({240 + d, 280 + d / 2});
        QPainter p(&target);
        renderer.render(p, stage, toDevice);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    // The library may call this function several times, and the page is shared, so the press must
    // be ended before the next run.
    stage.pointerRelease({240, 280});
    tapCentre(stage, *pg.colouring->child("BBmm"));
}

void fillAndRedraw(benchmark::State& state) {
    Page& pg = page();
    tt::Stage& stage = pg.app->stage();
    const double scale = state.range(0) / 10.0;
    QImage target(static_cast<int>(800 * scale), static_cast<int>(480 * scale),
                  QImage::Format_ARGB32_Premultiplied);
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    tt::Renderer& renderer = pg.app->renderer();
    tt::DisplayObject* palette = pg.colouring->child("pallet_mc");
    int i = 0;
    for (auto _ : state) {
        // Cycles through buttons 2, 5, 8, 11, 14 and 17, so consecutive fills never use the same
        // button. The palette needs at least 18 children.
        tapCentre(stage, *palette->children()[(i++ % 6) * 3 + 2]);
        stage.pointerPress({90, 160});  // the sun
        stage.pointerRelease({90, 160});
        QPainter p(&target);
        renderer.render(p, stage, toDevice);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

}  // namespace

BENCHMARK(hitTestOverThePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(dragStepZoomed)->ArgNames({"scale10"})->Arg(10)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(fillAndRedraw)->ArgNames({"scale10"})->Arg(10)->Arg(24)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The page is first built in here, when a benchmark asks for it, so the QGuiApplication
    // already exists.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

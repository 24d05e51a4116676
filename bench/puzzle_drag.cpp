// Cost of one step of a drag on the 25-piece puzzle (Scene 5 page 11): the pointer moves, the piece
// follows and the stage is drawn again, at 800 x 480 and at 1920 x 1152; and the cost of the drop
// that judges it (a miss, which sends the piece back, so that every iteration starts alike).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/render/renderer.h"

namespace {

struct Page {
    std::unique_ptr<tt::App> app;
    tt::DisplayObject* piece = nullptr;
};

// The real content, on the page of the 25-piece puzzle in English.
Page& page() {
    static Page p = [] {
        Page r;
        r.app = std::make_unique<tt::App>(tt::bench::drivenOptions());
        if (!tt::bench::loadContent(*r.app)) std::exit(1);
        r.app->start();
        tt::Root& root = *r.app->stage().root();
        root.fields().setInt("FrameLang", 2);
        root.showFrame("Scene 5", 11);
        for (int i = 0; i < 72 && r.app->wantsTicks(); ++i) r.app->tick();
        if (tt::DisplayObject* puzzle = root.child("puzzleL")) r.piece = puzzle->child("shapeA1");
        if (!r.piece) {
            std::fprintf(stderr, "no 25-piece puzzle on Scene 5 frame 11\n");
            std::exit(1);
        }
        return r;
    }();
    return p;
}

tt::Point middle(const tt::DisplayObject& o) {
    const tt::Rect b = o.boundsOnStage();
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void dragStep(benchmark::State& state) {
    Page& p = page();
    const double scale = state.range(0) / 10.0;
    tt::Stage& stage = p.app->stage();
    tt::Renderer renderer(std::string(TT_BUILD_DIR) + "/assets");
    QImage target(static_cast<int>(800 * scale), static_cast<int>(480 * scale),
                  QImage::Format_ARGB32_Premultiplied);
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    const tt::Point start = middle(*p.piece);
    stage.pointerPress(start);
    {
        QPainter painter(&target);
        renderer.render(painter, stage, toDevice);
    }
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        stage.pointerMove({start.x + 6 * step, start.y - 2 * step});
        QPainter painter(&target);
        renderer.render(painter, stage, toDevice);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    stage.pointerMove(start);
    stage.pointerRelease(start);
}

void drop(benchmark::State& state) {
    Page& p = page();
    tt::Stage& stage = p.app->stage();
    const tt::Point start = middle(*p.piece);
    for (auto _ : state) {
        stage.pointerPress(start);
        stage.pointerMove({400, 240});
        stage.pointerRelease({400, 240});
    }
}

}  // namespace

BENCHMARK(dragStep)->ArgNames({"scale10"})->Arg(10)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(drop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

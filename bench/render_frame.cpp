// Time to draw the app's busiest resting screen (the one with the most drawn pieces) at 800 x 480
// and at 1920 x 1152: as the content is, with every child of the root cached as a bitmap, with
// bitmap caching turned off, and with caching decided from the content (as the window draws);
// plus the first frame with nothing kept yet (pictures, text layouts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "app/app.h"
#include "app/command_line.h"
#include "bench_app.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/render/render_recorder.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace {

struct Counter : tt::RenderRecorder {
    void drawn(const tt::DisplayObject&, std::string_view, const QRectF&) override { ++pieces; }
    int pieces = 0;
};

struct Busiest {
    std::unique_ptr<tt::App> app;
    std::string scene;
    int frame = 0;
    int pieces = 0;
};

void settle(tt::App& app) {
    for (int i = 0; i < 72 && app.wantsTicks(); ++i) app.tick();
}

// Loads the real content and leaves the root on the resting screen that draws the most pieces.
Busiest& busiest() {
    static Busiest b = [] {
        Busiest r;
        r.app = std::make_unique<tt::App>(tt::bench::drivenOptions());
        if (!tt::bench::loadContent(*r.app)) std::exit(1);
        r.app->start();
        settle(*r.app);
        tt::Root& root = *r.app->stage().root();
        // The languages' screens share their layout; English stands for all three.
        root.fields().setInt("FrameLang", 2);
        const std::vector<std::pair<std::string, std::vector<int>>> resting = {
            {"Scene 1", {3}}, {"Scene 2", {2}}, {"Scene 3", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
            {"Scene 4", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {"Scene 5", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
            {"Scene 6", {5, 6, 7, 8, 9, 10, 11, 12}}, {"Scene 7", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
            {"Scene 8", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        };
        Counter counter;
        r.app->renderer().setRecorder(&counter);
        for (const auto& [scene, frames] : resting) {
            for (int f : frames) {
                root.showFrame(scene, f);
                settle(*r.app);
                counter.pieces = 0;
                r.app->renderer().renderImage(r.app->stage(), 1);
                if (counter.pieces > r.pieces) {
                    r.pieces = counter.pieces;
                    r.scene = scene;
                    r.frame = f;
                }
            }
        }
        r.app->renderer().setRecorder(nullptr);
        root.showFrame(r.scene, r.frame);
        settle(*r.app);
        std::fprintf(stderr, "busiest screen: %s frame %d, %d pieces drawn\n", r.scene.c_str(), r.frame, r.pieces);
        return r;
    }();
    return b;
}

enum Mode { AsAuthored = 0, AllCached = 1, CachingOff = 2, FromContent = 3 };

void drawBusiest(benchmark::State& state) {
    Busiest& b = busiest();
    const double scale = state.range(0) / 10.0;
    const auto mode = static_cast<Mode>(state.range(1));
    tt::Stage& stage = b.app->stage();
    std::vector<std::pair<tt::DisplayObject*, bool>> was;
    if (mode == AllCached) {
        for (const auto& c : stage.root()->children()) {
            was.emplace_back(c.get(), c->cached());
            c->setCached(true);
        }
    }
    tt::Renderer renderer(std::string(TT_BUILD_DIR) + "/assets");
    renderer.setBitmapCaching(mode != CachingOff);
    renderer.setAutoCaching(mode == FromContent);  // as the window draws: caching decided from the content
    QImage target(static_cast<int>(800 * scale), static_cast<int>(480 * scale), QImage::Format_ARGB32_Premultiplied);
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    {
        QPainter p(&target);
        renderer.render(p, stage, toDevice);  // the first frame, which fills every cache
    }
    for (auto _ : state) {
        QPainter p(&target);
        renderer.render(p, stage, toDevice);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    for (auto [o, cached] : was) o->setCached(cached);
    state.counters["pieces"] = b.pieces;
    state.counters["layers"] = static_cast<double>(renderer.layersKept());
    state.SetLabel(b.scene + " frame " + std::to_string(b.frame));
}

void firstFrame(benchmark::State& state) {
    Busiest& b = busiest();
    const double scale = state.range(0) / 10.0;
    for (auto _ : state) {
        tt::Renderer renderer(std::string(TT_BUILD_DIR) + "/assets");
        benchmark::DoNotOptimize(renderer.renderImage(b.app->stage(), scale).constBits());
    }
    state.SetLabel(b.scene + " frame " + std::to_string(b.frame));
}

}  // namespace

BENCHMARK(drawBusiest)
    ->ArgNames({"scale10", "mode"})
    ->Args({10, AsAuthored})
    ->Args({24, AsAuthored})
    ->Args({10, AllCached})
    ->Args({24, AllCached})
    ->Args({10, CachingOff})
    ->Args({24, CachingOff})
    ->Args({10, FromContent})
    ->Args({24, FromContent})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame)->ArgNames({"scale10"})->Arg(10)->Arg(24)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);  // as the app's window has it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Cost of one move of a scratch-off stroke when the eraser path already holds N segments since
// the last clear, for the game's own method (each move strokes only its new segment and rebuilds
// only the rectangle of the mask that the segment touches) and for redrawing the whole path into
// the drawn surface and the whole erasable surface on every move. Both run on the app's pixel
// surfaces at one pixel per unit (800 x 800). At the end: a table side by side and the ratio at
// 2,000 segments. Also a move with the drawing of the screen after it, at two device scales, and
// the process's memory after many moves.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "activities/scratch_reveal.h"
#include "bench_app.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/events.h"
#include "platform/display/family.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host_port.h"
#include "platform/render/qimage_surface_factory.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace {

using tt::bench::QuietHost;
using tt::bench::QuietSound;

const char* const Book = R"(
root: Book
symbols:
  - name: Book
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFCC00"}}
      - {name: mask1, symbol: Cover}
  - name: Cover
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#C0C0C0"}}
)";

// The k-th point of a long scribble over the stage, about 10 units from the one before.
tt::Point scribble(long k) {
    const double t = static_cast<double>(k);
    return {400 + 330 * std::sin(t * 0.021) * std::cos(t * 0.0037), 240 + 200 * std::sin(t * 0.033 + 1)};
}

// The game on a stage of its own, its stroke N segments long. The moves are handed to the game's
// move handler, as the stage does after finding what is under the pointer.
struct Game {
    explicit Game(long segments) {
        tt::ContentLoader loader({});
        loader.addText(Book, "bench.yaml");
        loader.finish(library);
        tt::registerBehaviour<tt::ScratchReveal>(registry, "Book");
        services.sound = &sound;
        services.host = &host;
        services.surfaces = &surfaces;
        stage = std::make_unique<tt::Stage>(library, registry, services);
        stage->start();
        game = stage->root()->behaviourAs<tt::ScratchReveal>();
        game->setUpPage(1);
        stage->pointerPress(scribble(0));
        for (long k = 1; k <= segments; ++k) stage->pointerMove(scribble(k));
        next = segments + 1;
    }

    tt::SymbolLibrary library;
    tt::BehaviourRegistry registry;
    QuietSound sound;
    QuietHost host;
    tt::QImageSurfaceFactory surfaces;
    tt::PlatformServices services;
    std::unique_ptr<tt::Stage> stage;
    tt::ScratchReveal* game = nullptr;
    long next = 0;
};

void BM_MoveIncremental(benchmark::State& state) {
    Game g(state.range(0));
    tt::PointerEvent move;
    move.type = tt::EventType::Move;
    for (auto _ : state) {
        move.stage = scribble(g.next++);
        g.game->maskMove(move);
    }
    state.counters["segments"] = static_cast<double>(state.range(0));
}

// The whole path since the last clear into a cleared drawn surface, then the whole erasable
// surface refilled and erased through it; the path stays N segments long.
void BM_MoveFullRedraw(benchmark::State& state) {
    tt::QImageSurfaceFactory surfaces;
    auto drawn = surfaces.create(tt::ScratchReveal::SurfaceSide, tt::ScratchReveal::SurfaceSide,
                                 tt::ScratchReveal::Clear);
    auto erasable = surfaces.create(tt::ScratchReveal::SurfaceSide, tt::ScratchReveal::SurfaceSide,
                                    tt::ScratchReveal::Opaque);
    tt::VectorPath path;
    path.thickness = 50;
    path.color = tt::ScratchReveal::EraserColour;
    const long n = state.range(0);
    for (long k = 1; k < n; ++k) path.segments.push_back({scribble(k - 1), scribble(k)});
    for (auto _ : state) {
        path.segments.push_back({scribble(n - 1), scribble(n)});
        drawn->fill(tt::ScratchReveal::Clear);
        drawn->drawPath(path);
        erasable->fill(tt::ScratchReveal::Opaque);
        erasable->drawSurface(*drawn, tt::BlendMode::Erase);
        path.segments.pop_back();
    }
    state.counters["segments"] = static_cast<double>(n);
}

// A move and the drawing of the screen that follows it, as the window draws it: only the area
// that the move changed, at a device scale of 1 or 2 pixels per unit.
void BM_MoveAndDraw(benchmark::State& state) {
    Game g(100);
    const double scale = static_cast<double>(state.range(0));
    g.surfaces.setResolution(scale);
    g.game->setUpPage(1);
    tt::Renderer renderer;
    renderer.setTracksChanges(true);
    QImage screen(static_cast<int>(800 * scale), static_cast<int>(480 * scale),
                  QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    {
        QPainter p(&screen);
        renderer.render(p, *g.stage, toDevice);
    }
    g.stage->pointerPress(scribble(0));
    tt::PointerEvent move;
    move.type = tt::EventType::Move;
    for (auto _ : state) {
        move.stage = scribble(g.next++);
        g.game->maskMove(move);
        QPainter p(&screen);
        if (const auto area = renderer.changes(*g.stage, toDevice)) p.setClipRegion(*area);
        renderer.render(p, *g.stage, toDevice);
    }
    state.counters["scale"] = scale;
}
BENCHMARK(BM_MoveAndDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void lengths(benchmark::internal::Benchmark* b) {
    for (long n : {10, 100, 1000, 2000, 10000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_MoveIncremental)->Apply(lengths);
BENCHMARK(BM_MoveFullRedraw)->Apply(lengths)->MinTime(0.5);

// Keeps each run's time per move (microseconds) for the table at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos || name.rfind("BM_MoveAndDraw", 0) == 0) continue;
            const long n = std::stol(name.substr(slash + 1));
            const double us = r.GetAdjustedRealTime();  // in the run's unit, microseconds here
            (name.rfind("BM_MoveIncremental", 0) == 0 ? incremental : full)[n] = us;
        }
    }

    std::map<long, double> incremental, full;
};

// Resident memory of the process in kilobytes (Linux), 0 where it cannot be read.
long residentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// The game's memory after a thousand moves and after a hundred thousand more.
void memoryAfterMoves() {
    Game g(1000);
    const long before = residentKb();
    tt::PointerEvent move;
    move.type = tt::EventType::Move;
    for (long k = 0; k < 100000; ++k) {
        move.stage = scribble(g.next++);
        g.game->maskMove(move);
    }
    std::printf("resident memory: %ld kB after 1,000 moves, %ld kB after 101,000\n", before, residentKb());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%10s %18s %18s %10s\n", "segments", "incremental (us)", "full redraw (us)", "ratio");
    for (const auto& [n, inc] : reporter.incremental) {
        const auto f = reporter.full.find(n);
        if (f == reporter.full.end()) continue;
        std::printf("%10ld %18.1f %18.1f %9.0fx\n", n, inc, f->second, inc > 0 ? f->second / inc : 0.0);
    }
    const auto inc = reporter.incremental.find(2000);
    const auto full = reporter.full.find(2000);
    if (inc != reporter.incremental.end() && full != reporter.full.end() && inc->second > 0)
        std::printf("\nratio at 2,000 segments: %.0fx\n", full->second / inc->second);
    memoryAfterMoves();
    benchmark::Shutdown();
    return 0;
}

// Cost of one timeline tick on a tree of about 1,000 clips of which 100 play (each moving a
// tweened shape), and of a tick when nothing plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "bench_app.h"
#include "platform/display/behaviour.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace {

using tt::bench::QuietHost;
using tt::bench::QuietSound;

// Names its symbol only; the pointer to the definition is filled in by the last pass of
// buildLibrary(), once each symbol is in the library.
tt::Placement place(const std::string& symbol, double x, double y) {
    tt::Placement p;
    p.symbol = symbol;
    tt::Keyframe k;
    k.x = x;
    k.y = y;
    p.keys.push_back(k);
    return p;
}

tt::Placement square() {
    tt::Placement p;
    tt::ShapeDef s;
    s.box = {0, 0, 10, 10};
    s.fill.kind = tt::Fill::Kind::Solid;
    p.graphic = s;
    // One default keyframe, which buildLibrary() relies on when it edits keys[0] of the moving
    // square.
    p.keys.emplace_back();
    return p;
}

// root -> 10 branches -> each 10 spinners (24 frames, playing) and 89 still clips.
void buildLibrary(tt::SymbolLibrary& lib, int playingPerBranch) {
    tt::SymbolDef still;
    still.name = "Still";
    still.placements.push_back(square());
    lib.add(std::make_unique<tt::SymbolDef>(std::move(still)));

    tt::SymbolDef spinner;
    spinner.name = "Spinner";
    spinner.frameCount = 24;
    tt::Placement moving = square();
    // The square spans all 24 frames of the spinner, with a second key at the last one, so x runs
    // from 0 to 50 and the rotation reaches 180.
    moving.lastFrame = 24;
    moving.keys[0].x = 0;
    tt::Keyframe end;
    end.frame = 24;
    end.x = 50;
    end.rotation = 180;
    moving.keys.push_back(end);
    spinner.placements.push_back(moving);
    lib.add(std::make_unique<tt::SymbolDef>(std::move(spinner)));

    tt::SymbolDef branch;
    branch.name = "Branch";
    // The count of children stays 99 whatever playingPerBranch is, so both benchmarks tick trees
    // of the same size. Integer division lays them out in rows of ten: child 57 sits at x 84, y
    // 60.
    for (int i = 0; i < 99; ++i)
        branch.placements.push_back(place(i < playingPerBranch ? "Spinner" : "Still", i % 10 * 12.0, i / 10 * 12.0));
    lib.add(std::make_unique<tt::SymbolDef>(std::move(branch)));

    tt::SymbolDef root;
    root.name = "Root";
    for (int i = 0; i < 10; ++i) root.placements.push_back(place("Branch", i * 80.0, 0));
    lib.add(std::make_unique<tt::SymbolDef>(std::move(root)));

    // Links placements by name after the last add, since a branch refers to other symbols. Plain
    // shapes have an empty symbol name and are skipped.
    for (const auto& [name, def] : lib.all())
        for (auto& p : def->placements)
            if (!p.symbol.empty()) p.symbolDef = lib.find(p.symbol);
    lib.setRoot(lib.find("Root"));
}

void runTicks(benchmark::State& state, int playingPerBranch) {
    // The library, registry and services are declared before the stage built on them, so they are
    // destroyed after it. Building and starting stay outside the timed loop, which holds only the
    // ticks.
    tt::SymbolLibrary lib;
    buildLibrary(lib, playingPerBranch);
    tt::BehaviourRegistry registry;
    QuietSound sound;
    QuietHost host;
    tt::PlatformServices services;
    services.sound = &sound;
    services.host = &host;
    tt::Stage stage(lib, registry, services);
    stage.start();
    for (auto _ : state) stage.tick();
    // Root, branches and their 10 x 99 children: 1,001 clips in all, of which 10 x 10 = 100 play
    // in the first benchmark.
    state.counters["clips"] = 1 + 10 + 990;
    state.counters["playing"] = 10 * playingPerBranch;
}

void BM_TickHundredPlaying(benchmark::State& state) {
    runTicks(state, 10);
}
BENCHMARK(BM_TickHundredPlaying)->Unit(benchmark::kMicrosecond);

// With 0 spinners each child is a still clip, leaving the cost of the tick itself.
void BM_TickNothingPlaying(benchmark::State& state) {
    runTicks(state, 0);
}
BENCHMARK(BM_TickNothingPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

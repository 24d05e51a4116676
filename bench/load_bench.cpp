// Start-up cost of loading the content: the app's own content folder (its YAML, and its compiled
// form), a generated file of 500
// symbols with 20 layers each, and a file of 7 layers with 99,999 keys each (11 MB, within the
// bounds), where keys on one frame are looked for.
#include <benchmark/benchmark.h>

#include <string>

#include "app/behaviours.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"

namespace {

// Times a full load from the YAML folder. The registry is filled once outside the loop, while
// loader and library are new in each pass, so nothing parsed earlier is reused.
void BM_LoadAppContent(benchmark::State& state) {
    tt::BehaviourRegistry registry;
    tt::registerAllBehaviours(registry);
    // The assets are read from the build folder, so the content must have been put there first.
    const std::string assets = std::string(TT_BUILD_DIR) + "/assets";
    std::size_t symbols = 0;
    for (auto _ : state) {
        tt::ContentLoader loader({assets, &registry, {}});
        loader.addDirectory(assets + "/content");
        tt::SymbolLibrary library;
        if (!loader.finish(library)) {
            state.SkipWithError(loader.errorText().c_str());
            return;
        }
        // Kept from the last pass and reported as a counter, so the YAML and compiled runs can be
        // checked for loading the same number of symbols.
        symbols = library.all().size();
    }
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_LoadAppContent)->Unit(benchmark::kMillisecond);

// The same content from its compiled form, as the app reads it.
void BM_LoadCompiledContent(benchmark::State& state) {
    tt::BehaviourRegistry registry;
    tt::registerAllBehaviours(registry);
    const std::string assets = std::string(TT_BUILD_DIR) + "/assets";
    std::size_t symbols = 0;
    for (auto _ : state) {
        tt::ContentLoader loader({assets, &registry, {}});
        std::string why;
        tt::SymbolLibrary library;
        // finish runs only if the compiled file was accepted. The error joins both texts because
        // either step can be the one that failed.
        if (!loader.addCompiled(assets + "/compiled/content.ttc", assets + "/content", why) ||
            !loader.finish(library)) {
            state.SkipWithError((why + loader.errorText()).c_str());
            return;
        }
        symbols = library.all().size();
    }
    state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_LoadCompiledContent)->Unit(benchmark::kMillisecond);

// Chains the symbols: each one but the last places its successor on frames 2 to 3, so root S0
// reaches them all, S0 to S1 and on to S499 for a count of 500. The last gets no such layer, as it
// would name a symbol that does not exist.
std::string generated(int count) {
    std::string y = "root: S0\nsymbols:\n";
    for (int i = 0; i < count; ++i) {
        y += "  - name: S" + std::to_string(i) + "\n    frames: 10\n    labels: {mid: 5}\n    layers:\n";
        for (int l = 0; l < 20; ++l) {
            y += "      - {name: c" + std::to_string(l) + ", frames: [1, 10], x: " + std::to_string(l * 3) +
                 ", y: 4, shape: {roundRect: [0, 0, 40, 30], radius: 4, fill: \"#FFAA00\"}}\n";
        }
        if (i + 1 < count) y += "      - {name: next, symbol: S" + std::to_string(i + 1) + ", frames: [2, 3]}\n";
    }
    return y;
}

void BM_LoadGenerated(benchmark::State& state) {
    // Built before the loop, so only parsing and finishing are timed, not the string building.
    const std::string text = generated(500);
    for (auto _ : state) {
        // No registry is passed: the generated text names no behaviours.
        tt::ContentLoader loader({"", nullptr, {}});
        loader.addText(text, "generated.yaml");
        tt::SymbolLibrary library;
        if (!loader.finish(library)) {
            state.SkipWithError(loader.errorText().c_str());
            return;
        }
        benchmark::DoNotOptimize(library.root());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadGenerated)->Unit(benchmark::kMillisecond);

// One symbol with seven layers, each keyed on every frame from 1 to 99,999, which gives 699,993
// keys in all. The declared 100,000 frames leave every key inside the timeline.
std::string manyKeys() {
    std::string y = "root: R\nsymbols:\n  - name: R\n    frames: 100000\n    layers:\n";
    for (int l = 0; l < 7; ++l) {
        y += "      - shape: {rect: [0, 0, 1, 1]}\n        keys: [";
        // Only the first key goes without a leading comma, which keeps the list valid YAML.
        for (int k = 1; k < 100000; ++k) y += (k > 1 ? ", {frame: " : "{frame: ") + std::to_string(k) + "}";
        y += "]\n";
    }
    return y;
}

void BM_LoadManyKeys(benchmark::State& state) {
    const std::string text = manyKeys();
    for (auto _ : state) {
        tt::ContentLoader loader({"", nullptr, {}});
        loader.addText(text, "keys.yaml");
        tt::SymbolLibrary library;
        if (!loader.finish(library)) {
            state.SkipWithError(loader.errorText().c_str());
            return;
        }
        benchmark::DoNotOptimize(library.root());
    }
    // The size of the input text, not memory used; it puts the load time in proportion.
    state.counters["bytes"] = static_cast<double>(text.size());
}
// Fixes the count at two passes instead of letting the library choose it by time, which bounds the
// run on this large input.
BENCHMARK(BM_LoadManyKeys)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// The macro supplies main, so these loads run without any Qt application object.
BENCHMARK_MAIN();

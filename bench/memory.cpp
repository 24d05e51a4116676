// Memory: the resident set after the app has visited every screen in each language once (the
// tour's walk) in a real window of 1920 x 1152 device pixels (a 2.4x tablet) with the build's
// defaults (sound synthesized), against what may be resident (200 MB); the same against the
// resident set on the first screen; what the renderer keeps (pictures at device size and layers),
// at the end and at its peak, against its budget; and how much of it all the decoded SoundFont is
// (measured apart after the walk: the heap a second sound engine takes once it is ready).
//
//   bench_memory     (uses the display in DISPLAY, else the offscreen platform)
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <QGuiApplication>

#include "app/app.h"
#include "app/command_line.h"
#include "app/process_memory.h"
#include "app/tour.h"
#include "bench_app.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/render/cache_policy.h"
#include "platform/render/renderer.h"
#include "platform/sound/sound_engine.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;
constexpr double kResidentGoalMB = 200;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    tt::App app(tt::bench::defaultOptions());  // the build's defaults
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    tt::WindowSession session(
        app.stage(), app.renderer(),
        {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); }, [] {}, &app.surfaces()});
    session.show(false);
    session.window().resize(1920, 1152);
    tt::bench::runEventLoop(3000);  // start-up, the sound bank prepared, the first screen drawn
    const tt::ProcessMemory start = tt::processMemory();

    // The walk, each screen drawn by the window as it comes.
    std::size_t peakKept = 0;
    tt::Tour tour(app, "");
    tour.setScreenHook([&](const std::string&) {
        tt::bench::runEventLoop(60);
        peakKept = std::max(peakKept, app.renderer().keptBytes());
    });
    std::ostringstream log;
    const int problems = tour.run(log);
    tt::bench::runEventLoop(200);
    const tt::ProcessMemory after = tt::processMemory();
    const std::size_t kept = app.renderer().keptBytes();
    peakKept = std::max(peakKept, kept);

    // The decoded SoundFont, apart: a second engine on the same bank, once ready. It reads a copy
    // of the file, which the synthesizer does not know: it would share the samples it decoded.
    double fontMB = 0;
    {
        const std::string sounds = std::string(TT_BUILD_DIR) + "/assets/sounds/";
        tt::SoundBank bank = tt::SoundBank::load(sounds + "bank.yaml");
        const std::filesystem::path copy = std::filesystem::temp_directory_path() / "tt-bench-memory.sf3";
        std::filesystem::copy_file(bank.soundFont(), copy, std::filesystem::copy_options::overwrite_existing);
        tt::SoundEngine::Options options;
        options.soundFont = copy.string();
        const tt::ProcessMemory beforeFont = tt::processMemory();
        tt::SoundEngine engine(std::move(bank), options, [](const std::string&) {});
        engine.waitUntilReady();
        fontMB = static_cast<double>(tt::processMemory().heapBytes - beforeFont.heapBytes) / kMB;
        std::filesystem::remove(copy);
    }

    const double residentMB = static_cast<double>(after.residentBytes) / kMB;
    std::printf(
        "resident set after every screen in ar, en, fr in a %dx%d window (%d screens%s): %.1f MB | baseline "
        "goal %.0f MB | ratio %.2f\n",
        session.window().width(), session.window().height(), tour.pictures(),
        problems ? ", some screens not reached" : "", residentMB, kResidentGoalMB,
        residentMB / kResidentGoalMB);
    std::printf(
        "resident set after every screen, against the first screen: %.1f MB | baseline first screen %.1f MB "
        "| "
        "ratio %.2f\n",
        residentMB, static_cast<double>(start.residentBytes) / kMB,
        start.residentBytes
            ? static_cast<double>(after.residentBytes) / static_cast<double>(start.residentBytes)
            : 0.0);
    const double budgetMB = static_cast<double>(tt::CachePolicy::Budget) / kMB;
    std::printf(
        "pictures and layers the renderer keeps, at their peak: %.1f MB | baseline its budget %.0f MB | "
        "ratio %.2f\n",
        static_cast<double>(peakKept) / kMB, budgetMB, static_cast<double>(peakKept) / kMB / budgetMB);
    std::printf(
        "  at the end: %.1f MB kept; heap in use %.1f MB (%.1f MB on the first screen); the decoded "
        "SoundFont %.1f MB of the resident set (%.0f %% of the goal)\n",
        static_cast<double>(kept) / kMB, static_cast<double>(after.heapBytes) / kMB,
        static_cast<double>(start.heapBytes) / kMB, fontMB, 100 * fontMB / kResidentGoalMB);
    return 0;
}

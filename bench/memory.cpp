// Memory: the resident set after the app has visited every screen in each language once (the
// tour's walk, drawn at 1920 x 1152 with caching decided from the content, as a tablet's window
// draws), against the resident set on the first screen; and what the renderer keeps (pictures at
// device size and layers), which stays within its budgets.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <QGuiApplication>
#include <QThreadPool>

#include "app/app.h"
#include "app/command_line.h"
#include "app/process_memory.h"
#include "app/tour.h"
#include "bench_app.h"
#include "platform/render/cache_policy.h"
#include "platform/render/renderer.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    tt::App app(tt::bench::drivenOptions());
    if (!tt::bench::loadContent(app)) return 1;
    app.start();
    app.renderer().setAutoCaching(true);
    app.renderer().renderImage(app.stage(), 2.4);
    const tt::ProcessMemory start = tt::processMemory();
    const std::string out = (std::filesystem::temp_directory_path() / "tt-bench-memory").string();
    tt::Tour tour(app, out, 2.4);
    std::ostringstream log;
    const int problems = tour.run(log);
    const tt::ProcessMemory after = tt::processMemory();
    std::filesystem::remove_all(out);
    const double mb = 1024.0 * 1024.0;
    std::printf(
        "resident set after every screen in ar, en, fr (%d pictures%s): %.1f MB | baseline first screen %.1f "
        "MB | "
        "ratio %.2f\n",
        tour.pictures(), problems ? ", some screens not reached" : "", after.residentBytes / mb,
        start.residentBytes / mb,
        start.residentBytes ? double(after.residentBytes) / start.residentBytes : 0.0);
    std::printf(
        "  heap in use %.1f MB; renderer keeps %.1f MB (pictures at device size within %.0f MB, and "
        "layers)\n",
        after.heapBytes / mb, app.renderer().keptBytes() / mb, tt::CachePolicy::LeafBudget / mb);
    return 0;
}

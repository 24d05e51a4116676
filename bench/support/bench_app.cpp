/*
 * Sets up and measures an app for the benchmarks: options for a driven or plain run, content
 * loading from the build directory, processor time, and a timed spin of the Qt event loop.
 */
#include "bench_app.h"

#include <sys/resource.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/app.h"

namespace tt::bench {

AppOptions drivenOptions() {
    AppOptions options;
    options.drive = true;
    return options;
}

AppOptions defaultOptions() {
    std::string error;
    auto options = parseCommandLine({}, error);
    return options ? *options : AppOptions{};
}

bool loadContent(App& app) {
    std::string errors;
    if (app.load(std::string(TT_BUILD_DIR) + "/assets", errors)) return true;
    std::fprintf(stderr, "content does not load:\n%s", errors.c_str());
    return false;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Whole seconds and microseconds are summed apart: 2 s + 1 s and 500000 + 250000 µs give 3.75.
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace tt::bench

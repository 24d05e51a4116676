// Start-up: from a process being started to its first frame drawn, for the app in its window and
// for a bare Qt window that paints once (bench_bare_window), measured the same way: the parent
// reads the monotonic clock, starts the child, and the child prints the clock when its first
// drawing is done. Median of several runs of each, taken in turn; the app's runs also report where
// its time goes (Qt, content and sound loading, the first frame), and how long after the first
// frame the instruments are prepared (a play is heard).
//
//   bench_startup [--runs N]          (uses the display in DISPLAY, else the offscreen platform)
//   bench_startup --child             (one run of the app; used by the parent)
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "app/app.h"
#include "app/command_line.h"
#include "platform/host/desktop_host_port.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"

extern char** environ;

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

void phase(const char* name) { std::printf("phase %s %lld\n", name, monotonicNs()); }

// One start of the app as tunetoy starts in a window, printing when each step ends.
int child(int argc, char** argv) {
    phase("process");
    QGuiApplication qapp(argc, argv);
    phase("qt");
    std::string flagError;
    auto options = tt::parseCommandLine({}, flagError);
    tt::App app(*options);
    std::string errors;
    if (!app.load(std::string(TT_BUILD_DIR) + "/assets", errors)) {
        std::fprintf(stderr, "content does not load:\n%s", errors.c_str());
        return 1;
    }
    phase("load");
    tt::DesktopHostPort host;
    app.setDeviceHost(&host);
    app.start();
    phase("start");
    tt::WindowSession session(
        app.stage(), app.renderer(),
        {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); }, [] {}, &app.surfaces()});
    tt::StageWindow& w = session.window();
    auto painted = w.onPainted;
    bool done = false;
    w.onPainted = [&] {
        if (painted) painted();
        if (done) return;
        done = true;
        std::printf("first-frame %lld\n", monotonicNs());
        std::fflush(stdout);
        QTimer::singleShot(0, &qapp, [&app] { app.openOutput(); });  // as tunetoy does
        // Then until the instruments can sound, looked at every millisecond.
        auto* poll = new QTimer(&qapp);
        QObject::connect(poll, &QTimer::timeout, &qapp, [&app, &qapp, poll] {
            if (!app.soundReady()) return;
            poll->stop();
            std::printf("sound-ready %lld\n", monotonicNs());
            std::fflush(stdout);
            QTimer::singleShot(0, &qapp, &QCoreApplication::quit);
        });
        poll->start(1);
    };
    session.show(false);
    phase("show");
    std::fflush(stdout);
    return qapp.exec();
}

struct Run {
    long long firstFrameNs = -1;
    long long soundReadyNs = -1;
    std::map<std::string, long long> phases;  // since the start
};

Run spawnOnce(const std::string& exe, const std::vector<std::string>& args) {
    Run r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long t0 = monotonicNs();
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        return r;
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        char name[64];
        long long ns = 0;
        if (std::sscanf(line.c_str(), "first-frame %lld", &ns) == 1)
            r.firstFrameNs = ns - t0;
        else if (std::sscanf(line.c_str(), "sound-ready %lld", &ns) == 1)
            r.soundReadyNs = ns - t0;
        else if (std::sscanf(line.c_str(), "phase %63s %lld", name, &ns) == 2)
            r.phases[name] = ns - t0;
    }
    return r;
}

double medianMs(std::vector<long long> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[v.size() / 2]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--child")) {
            if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
            return child(argc, argv);
        }
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string self = argv[0];
    const std::string dir = self.substr(0, self.rfind('/') + 1);
    std::vector<long long> app, bare, soundAfter;
    std::map<std::string, std::vector<long long>> phases;
    for (int i = 0; i < runs + 1; ++i) {
        Run b = spawnOnce(dir + "bench_bare_window", {});
        Run a = spawnOnce(self, {"--child"});
        if (i == 0) continue;  // the first of each warms the file cache
        if (b.firstFrameNs > 0) bare.push_back(b.firstFrameNs);
        if (a.firstFrameNs > 0 && a.soundReadyNs > 0) soundAfter.push_back(a.soundReadyNs - a.firstFrameNs);
        if (a.firstFrameNs > 0) {
            app.push_back(a.firstFrameNs);
            long long prev = 0;
            for (const char* p : {"process", "qt", "load", "start", "show"}) {
                auto it = a.phases.find(p);
                if (it == a.phases.end()) continue;
                phases[p].push_back(it->second - prev);
                prev = it->second;
            }
            phases["first paint"].push_back(a.firstFrameNs - prev);
        }
    }
    const char* platform = qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "X11";
    const double a = medianMs(app), b = medianMs(bare);
    std::printf(
        "start-up to first frame (%s, median of %d; goal 2x): tunetoy %.1f ms | baseline bare Qt window %.1f "
        "ms | "
        "ratio %.2fx\n",
        platform, runs, a, b, b > 0 ? a / b : 0.0);
    std::printf("  where it goes (medians):");
    for (const char* p : {"process", "qt", "load", "start", "show", "first paint"})
        std::printf(" %s %.1f ms;", p, medianMs(phases[p]));
    std::printf("\n");
    const double s = medianMs(soundAfter);
    std::printf(
        "first instrument sound possible after the first frame (%s, median of %zu): %.1f ms | baseline goal "
        "100 ms | "
        "ratio %.2f\n",
        platform, soundAfter.size(), s, s / 100.0);
    return app.empty() || bare.empty() ? 1 : 0;
}

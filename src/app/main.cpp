/*
 * Starts the program and picks one of three ways to run: commands from standard input, a tour that
 * writes pictures, or a window. The command line is read first, so that help, version and usage
 * errors need neither Qt nor a display. The Qt platform is then settled, the content is loaded,
 * and the chosen way starts the app itself. The exit code is 2 for a bad command line and 1 for
 * content that does not load or a tour with missing screens.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/asset_dir.h"
#include "app/command_line.h"
#include "app/driver.h"
#include "app/tour.h"
#include "platform/host/desktop_host_port.h"
#include "platform/host/stage_window.h"
#include "platform/host/window_session.h"
#include "platform/render/qimage_surface_factory.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tt::parseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "tunetoy: %s\n\n%s", error.c_str(), tt::usageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tt::usageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::fputs(tt::versionText().c_str(), stdout);
        return 0;
    }
    // Without a display the app renders its tour; a display that cannot be opened falls back to
    // the offscreen platform, which the check after start-up notices.
    bool headless = options->offscreen;
    // A platform already named in the environment is left alone here, and so are runs that need no
    // display.
    if (!options->drive && !headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (!x11 && !wayland) {
            std::fprintf(stderr, "tunetoy: no display (DISPLAY and WAYLAND_DISPLAY are unset); rendering the tour\n");
            headless = true;
        } else {
            // Qt tries the names in order. With both variables set that is Wayland, then X11, then
            // offscreen, so start-up still succeeds when neither display opens.
            qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb;offscreen" : "xcb;offscreen");
        }
    }
    // This has to be set before QGuiApplication is constructed, which is when Qt picks its
    // platform. It overrides a value from the environment.
    if (options->drive || headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    // An environment that itself asks for offscreen also ends up here and gets the tour.
    if (!options->drive && !headless && QGuiApplication::platformName() == "offscreen") {
        std::fprintf(stderr, "tunetoy: the display cannot be opened; rendering the tour\n");
        headless = true;
    }

    tt::App app(*options);
    std::string errors;
    const std::string assetDir = tt::findAssetDir(QCoreApplication::applicationDirPath().toStdString());
    if (!app.load(assetDir, errors)) {
        std::fprintf(stderr, "tunetoy: the content does not load:\n%s", errors.c_str());
        return 1;
    }
    if (options->drive) {
        app.start();
        tt::Driver driver(app);
        return driver.run(std::cin, std::cout);
    }
    if (headless) {
        app.start();
        const std::string out = "out/tour";
        tt::Tour tour(app, out);
        const int missing = tour.run(std::cerr);
        std::fprintf(stdout, "tunetoy: %d pictures of every resting screen in %s/ (ar, en, fr)%s\n", tour.pictures(),
                     out.c_str(), missing ? "; some screens could not be reached, listed above" : "");
        return missing ? 1 : 0;
    }

    tt::DesktopHostPort host;
    app.setDeviceHost(&host);
    app.start();
    tt::WindowSession session(app.stage(), app.renderer(),
                              {[&app] { app.tick(); }, [&app] { return app.wantsTicks(); },
                               [&app] { app.services().host->quit(); }, &app.surfaces()});
    // The audio device is opened once the first frame is up, so that the child sees the app first.
    tt::StageWindow& window = session.window();
    // The capture copies the handler already installed before the assignment replaces it, so both
    // run.
    window.onPainted = [&app, &qapp, painted = window.onPainted] {
        if (painted) painted();
        // A zero timer runs from the event loop, after this paint callback has returned.
        QTimer::singleShot(0, &qapp, [&app] { app.openOutput(); });
    };
    session.show(options->fullscreen, options->settings.kiosk);
    return qapp.exec();
}

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "app/driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tt::parseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "tunetoy: %s\n%s", error.c_str(), tt::usageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tt::usageText().c_str(), stdout);
        return 0;
    }
    if (options->drive || options->offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);

    tt::App app(*options);
    std::string errors;
    std::string assetDir = QCoreApplication::applicationDirPath().toStdString() + "/assets";
    if (!app.load(assetDir, errors)) {
        std::fprintf(stderr, "tunetoy: the content does not load:\n%s", errors.c_str());
        return 1;
    }
    if (!options->drive) {
        std::fprintf(stderr, "tunetoy: the window is not built yet; run with --drive\n");
        return 1;
    }
    app.start();
    tt::Driver driver(app);
    return driver.run(std::cin, std::cout);
}

// Any text given to the content loader gives errors or a library, never a crash; a library that
// loads is also started, ticked and tapped, since its symbols may nest or jump in odd ways.
#include <QGuiApplication>
#include <cstdint>
#include <string>

#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "quiet_stage.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::fuzz::QuietSound sound;
    tt::ContentLoader loader({"", nullptr, [&](const std::string& n) { return sound.has(n); }});
    loader.addText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.yaml");
    tt::SymbolLibrary library;
    if (!loader.finish(library)) return 0;

    tt::fuzz::playOnStage(library, sound);
    return 0;
}

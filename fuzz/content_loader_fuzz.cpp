// Any text given to the content loader gives errors or a library, never a crash; a library that
// loads is also started, ticked and tapped, since its symbols may nest or jump in odd ways.
#include <QGuiApplication>
#include <cstdint>
#include <string>

#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace {

struct QuietSound : tt::SoundPort {
    void play(const std::string&) override {}
    void stopAll() override {}
    bool has(const std::string& name) const override { return name.size() < 8; }
};

struct QuietHost : tt::HostPort {
    void openUrl(const std::string&) override {}
    void quit() override {}
    void log(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietSound sound;
    tt::ContentLoader loader({"", nullptr, [&](const std::string& n) { return sound.has(n); }});
    loader.addText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.yaml");
    tt::SymbolLibrary library;
    if (!loader.finish(library)) return 0;

    QuietHost host;
    tt::PlatformServices services;
    services.sound = &sound;
    services.host = &host;
    tt::BehaviourRegistry registry;
    tt::Stage stage(library, registry, services);
    stage.start();
    for (int i = 0; i < 30; ++i) {
        stage.tick();
        double x = (i * 97) % 800, y = (i * 53) % 480;
        stage.pointerPress({x, y});
        stage.pointerMove({x + 5, y + 5});
        stage.pointerRelease({x + 5, y + 5});
    }
    return 0;
}

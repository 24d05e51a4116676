#pragma once
// What the content fuzz targets share: a sound and a host that do nothing, and a loaded library
// started on a stage, ticked and tapped, since its symbols may nest or jump in odd ways.
#include <string>

#include "platform/display/behaviour.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace tt::fuzz {

struct QuietSound : SoundPort {
    void play(const std::string&) override {}
    void stopAll() override {}
    bool has(const std::string& name) const override { return name.size() < 8; }
};

struct QuietHost : HostPort {
    void openUrl(const std::string&) override {}
    void quit() override {}
    void log(const std::string&) override {}
};

inline void playOnStage(const SymbolLibrary& library, QuietSound& sound) {
    QuietHost host;
    PlatformServices services;
    services.sound = &sound;
    services.host = &host;
    BehaviourRegistry registry;
    Stage stage(library, registry, services);
    stage.start();
    for (int i = 0; i < 30; ++i) {
        stage.tick();
        double x = (i * 97) % 800, y = (i * 53) % 480;
        stage.pointerPress({x, y});
        stage.pointerMove({x + 5, y + 5});
        stage.pointerRelease({x + 5, y + 5});
    }
}

}  // namespace tt::fuzz

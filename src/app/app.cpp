#include "app/app.h"

#include "app/behaviours.h"
#include "app/event_log.h"
#include "app/recording_ads.h"
#include "app/recording_downloader.h"
#include "app/recording_host.h"
#include "app/recording_sound.h"
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/behaviour.h"
#include "platform/display/content_loader.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/net/net_downloader.h"
#include "platform/render/qimage_surface_factory.h"
#include "platform/services.h"

namespace tt {

struct App::Impl {
    explicit Impl(AppOptions o)
        : options(std::move(o)),
          ads(options.simulatedAds, options.adLoadTicks >= 0 ? options.adLoadTicks : (options.drive ? 0 : 48)),
          host(events),
          sound(events, nullptr),
          recordedAds(events, ads),
          net(events, network) {
        services.sound = &sound;
        services.ads = &recordedAds;
        services.net = &net;
        services.host = &host;
        services.surfaces = &surfaces;
        services.settings = options.settings;
    }

    AppOptions options;
    EventLog events;
    SimulatedAdExtension ads;
    NetDownloader network;
    QImageSurfaceFactory surfaces;
    RecordingHost host;
    RecordingSound sound;
    RecordingAds recordedAds;
    RecordingDownloader net;
    PlatformServices services;
    BehaviourRegistry registry;
    SymbolLibrary library;
    std::unique_ptr<Stage> stage;
};

App::App(AppOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {
    registerAllBehaviours(m_impl->registry);
}

App::~App() = default;

bool App::load(const std::string& assetDir, std::string& errors) {
    Impl& d = *m_impl;
    ContentLoader loader({assetDir, &d.registry, {}});
    loader.addDirectory(assetDir + "/content");
    if (!loader.finish(d.library)) {
        errors = loader.errorText();
        return false;
    }
    registerContentBehaviours(d.registry, d.library);
    d.stage = std::make_unique<Stage>(d.library, d.registry, d.services);
    return true;
}

void App::start() {
    m_impl->stage->start();
}

void App::tick() {
    m_impl->ads.tick();
    m_impl->stage->tick();
}

const AppOptions& App::options() const {
    return m_impl->options;
}

BehaviourRegistry& App::registry() const {
    return m_impl->registry;
}

Stage& App::stage() const {
    return *m_impl->stage;
}

PlatformServices& App::services() const {
    return m_impl->services;
}

EventLog& App::events() const {
    return m_impl->events;
}

SimulatedAdExtension* App::simulatedAds() const {
    return &m_impl->ads;
}

Overlay* App::overlay() const {
    return &m_impl->ads;
}

bool App::quitRequested() const {
    return m_impl->host.quitRequested();
}

}  // namespace tt

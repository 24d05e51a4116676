#include "app/app.h"

#include <chrono>
#include <random>

#include "app/app_content.h"
#include "app/behaviours.h"
#include "app/event_log.h"
#include "app/process_memory.h"
#include "app/recording_ads.h"
#include "app/recording_downloader.h"
#include "app/recording_host.h"
#include "app/recording_sound.h"
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/behaviour.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/net/net_downloader.h"
#include "platform/random_source.h"
#include "platform/render/qimage_surface_factory.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound/headless_audio_output.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_engine.h"
#include "platform/sound/sound_error.h"

namespace tt {

struct App::Impl {
    explicit Impl(AppOptions o)
        : options(std::move(o)),
          ads(options.simulatedAds, options.adLoadTicks >= 0 ? options.adLoadTicks : (options.drive ? 0 : 48),
              options.interstitialIntervalSeconds),
          random(options.gateSeed ? *options.gateSeed : std::random_device{}()),
          host(events),
          sound(events, nullptr),
          recordedAds(events, ads),
          net(events, network) {
        services.sound = &sound;
        services.ads = &recordedAds;
        services.net = &net;
        services.host = &host;
        services.surfaces = &surfaces;
        services.random = &random;
        services.settings = options.settings;
        // Driven, time is the ticks; in a window the frequency cap of adverts counts real seconds
        // (the window ticks only while something moves).
        if (!options.drive) {
            ads.setClock([start = std::chrono::steady_clock::now()] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
        }
        // Only the driver reports events; a window keeps none (it would gather them for ever).
        if (!options.drive) events.setCapacity(0);
    }

    AppOptions options;
    EventLog events;
    SimulatedAdExtension ads;
    RandomSource random;
    NetDownloader network;
    QImageSurfaceFactory surfaces;
    RecordingHost host;
    RecordingSound sound;
    RecordingAds recordedAds;
    RecordingDownloader net;
    PlatformServices services;
    BehaviourRegistry registry;
    SymbolLibrary library;
    std::unique_ptr<SoundEngine> soundEngine;
    std::unique_ptr<HeadlessAudioOutput> headlessAudio;  // --drive: advanced by the ticks
    std::unique_ptr<QtAudioOutput> deviceAudio;          // in a window
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Renderer> renderer;

    // The device buffer asked for: TT_AUDIO_BUFFER_MS (1 to 200) where set, for trying periods.
    static double deviceBufferMs() {
        const double ms = qEnvironmentVariable("TT_AUDIO_BUFFER_MS").toDouble();
        return ms >= 1 && ms <= 200 ? ms : QtAudioOutput::kBufferMs;
    }

    // The sound bank and its output. A driven run synthesizes only to write --audio-out.
    void loadSound(const std::string& assetDir) {
        SoundEngine::Options o;
        o.synthesize = !options.drive || !options.audioOut.empty();
        auto log = [this](const std::string& line) { host.log(line); };
        soundEngine = std::make_unique<SoundEngine>(SoundBank::load(assetDir + "/sounds/bank.yaml"), o, log);
        sound.setInner(soundEngine.get());
        if (options.drive)
            headlessAudio = std::make_unique<HeadlessAudioOutput>(*soundEngine, options.audioOut);
        else
            deviceAudio = std::make_unique<QtAudioOutput>(*soundEngine, log, deviceBufferMs());
    }
};

App::App(AppOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {
    returnLargeBlocksWhenFreed();
    registerAllBehaviours(m_impl->registry);
}

App::~App() = default;

bool App::load(const std::string& assetDir, std::string& errors) {
    Impl& d = *m_impl;
    try {
        d.loadSound(assetDir);
    } catch (const SoundError& e) {
        errors = std::string(e.what()) + "\n";
        return false;
    }
    const AppContent content{assetDir, assetDir + "/content", &d.registry,
                             [&d](const std::string& name) { return d.soundEngine->has(name); }};
    std::vector<std::string> unused;
    if (!loadAppContent(content, d.library, errors, unused)) return false;
    // A behaviour whose symbols are not drawn yet is told, not refused (the build's check of the
    // content refuses it).
    for (const auto& line : unused) d.services.host->log("content: " + line);
    d.stage = std::make_unique<Stage>(d.library, d.registry, d.services);
    d.renderer = std::make_unique<Renderer>(assetDir, [&d](const std::string& line) { d.services.host->log(line); });
    if (Overlay* o = overlay()) d.renderer->addOverlay(o);
    return true;
}

void App::start() {
    m_impl->stage->start();
}

void App::tick() {
    m_impl->ads.tick();
    // Under an interstitial the stage waits, every clip where it was, until the advert closes.
    if (!m_impl->ads.hidesStage()) m_impl->stage->tick();
    // The tick's 1/24 s of audio, with the sounds the tick started at its beginning.
    if (m_impl->headlessAudio) m_impl->headlessAudio->advanceTicks(1);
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

SimulatedAdExtension& App::simulatedAds() const { return m_impl->ads; }

Overlay* App::overlay() const {
    return &m_impl->ads;
}

Renderer& App::renderer() const {
    return *m_impl->renderer;
}

QImageSurfaceFactory& App::surfaces() const {
    return m_impl->surfaces;
}

bool App::wantsTicks() const {
    return (m_impl->stage && !m_impl->ads.hidesStage() && m_impl->stage->isAnimating()) ||
           m_impl->ads.loadsPending();
}

void App::setDeviceHost(HostPort* host) {
    m_impl->host.setInner(host);
}

bool App::quitRequested() const {
    return m_impl->host.quitRequested();
}

int App::liveDownloads() const { return m_impl->network.liveObjects(); }

void App::deleteEndedDownloads() { m_impl->network.deleteEnded(); }

}  // namespace tt

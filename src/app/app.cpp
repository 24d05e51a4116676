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
#include "platform/render/font_setup.h"
#include "platform/render/qimage_surface_factory.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound/headless_audio_output.h"
#include "platform/sound/qt_audio_output.h"
#include "platform/sound/sound_engine.h"
#include "platform/sound/sound_error.h"

#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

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

    ~Impl() {
        if (engineMaker.joinable()) engineMaker.join();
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

    // The compiled sound bank, or the YAML one where the compiled is refused (said in the log).
    SoundBank loadBank(const std::string& assetDir) {
        const std::string yaml = assetDir + "/sounds/bank.yaml";
        std::string why;
        if (auto bank = SoundBank::loadCompiled(assetDir + "/compiled/bank.ttc", yaml, why))
            return std::move(*bank);
        host.log("sound: " + assetDir + "/compiled/bank.ttc is not used (" + why +
                 "); the YAML bank is read");
        return SoundBank::load(yaml);
    }

    // The synthesizer of the bank, made on a thread of its own while the content loads (reading
    // the SoundFont's presets and timing every sound of the bank take as long as the content); its
    // log lines are held until it is joined, so that the log is only written from this thread.
    // A driven run synthesizes only to write --audio-out.
    void startEngine(SoundBank bank) {
        SoundEngine::Options o;
        o.synthesize = !options.drive || !options.audioOut.empty();
        holdSoundLog = true;
        engineMaker = std::thread([this, o, bank = std::move(bank)]() mutable {
            auto log = [this](const std::string& line) { soundLog(line); };
            // A SoundFont trimmed at build time that cannot be used leaves the bank's own.
            std::optional<SoundBank> spare;
            if (bank.soundFont() != bank.sourceSoundFont()) spare = bank;
            try {
                soundEngine = std::make_unique<SoundEngine>(std::move(bank), o, log);
                return;
            } catch (const SoundError& e) {
                if (!spare) {
                    engineError = std::current_exception();
                    return;
                }
                soundLog("sound: " + spare->soundFont() + " is not used (" + e.what() + "); " +
                         spare->sourceSoundFont() + " is read");
            }
            try {
                spare->setSoundFont(spare->sourceSoundFont());
                soundEngine = std::make_unique<SoundEngine>(std::move(*spare), o, log);
            } catch (const SoundError&) {
                engineError = std::current_exception();
            }
        });
    }

    void soundLog(const std::string& line) {
        std::lock_guard lock(soundLogMutex);
        if (holdSoundLog)
            heldSoundLog.push_back(line);
        else
            host.log(line);
    }

    // The engine joined and its held lines logged; a driven run's output made. A window's device
    // is opened by openOutput, once the first frame is up (connecting to the sound server takes
    // as long as drawing that frame). Throws what making the engine threw.
    void finishSound() {
        if (engineMaker.joinable()) engineMaker.join();
        {
            std::lock_guard lock(soundLogMutex);
            holdSoundLog = false;
            for (const auto& line : heldSoundLog) host.log(line);
            heldSoundLog.clear();
        }
        if (engineError) std::rethrow_exception(std::exchange(engineError, nullptr));
        sound.setInner(soundEngine.get());
        if (options.drive)
            headlessAudio = std::make_unique<HeadlessAudioOutput>(*soundEngine, options.audioOut);
        else
            outputPending = true;
    }

    void openOutput() {
        if (!outputPending) return;
        outputPending = false;
        deviceAudio = std::make_unique<QtAudioOutput>(
            *soundEngine, [this](const std::string& line) { soundLog(line); }, deviceBufferMs());
    }

    bool outputPending = false;
    std::thread engineMaker;
    std::exception_ptr engineError;
    std::mutex soundLogMutex;
    bool holdSoundLog = false;
    std::vector<std::string> heldSoundLog;
};

App::App(AppOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {
    returnLargeBlocksWhenFreed();
    registerAllBehaviours(m_impl->registry);
}

App::~App() = default;

bool App::load(const std::string& assetDir, std::string& errors) {
    Impl& d = *m_impl;
    // The fonts are read on a thread of their own meanwhile; the renderer waits for them, and so
    // does a load that fails (the thread must not outlive the application's font database).
    const std::string fonts = assetDir + "/fonts";
    registerFontsAhead(fonts);
    struct FontsDone {
        const std::string& folder;
        bool& made;
        ~FontsDone() {
            if (!made) registerFonts(folder);
        }
    };
    bool rendererMade = false;
    const FontsDone fontsDone{fonts, rendererMade};
    std::set<std::string, std::less<>> soundNames;
    try {
        SoundBank bank = d.loadBank(assetDir);
        for (const auto& s : bank.sounds()) soundNames.insert(s.name);
        d.startEngine(std::move(bank));
    } catch (const SoundError& e) {
        errors = std::string(e.what()) + "\n";
        return false;
    }
    AppContent content{assetDir, assetDir + "/content", &d.registry,
                       [&soundNames](const std::string& name) { return soundNames.count(name) > 0; }};
    content.compiledFile = assetDir + "/compiled/content.ttc";
    std::vector<std::string> notes;
    const bool loaded = loadAppContent(content, d.library, errors, notes);
    try {
        d.finishSound();
    } catch (const SoundError& e) {
        errors = std::string(e.what()) + "\n";
        return false;
    }
    if (!loaded) return false;
    // A behaviour whose symbols are not drawn yet is told, not refused (the build's check of the
    // content refuses it); so is a compiled content left for the YAML.
    for (const auto& line : notes) d.services.host->log("content: " + line);
    d.stage = std::make_unique<Stage>(d.library, d.registry, d.services);
    d.renderer = std::make_unique<Renderer>(assetDir, [&d](const std::string& line) { d.services.host->log(line); });
    rendererMade = true;
    if (Overlay* o = overlay()) d.renderer->addOverlay(o);
    return true;
}

void App::start() {
    m_impl->stage->start();
}

void App::openOutput() { m_impl->openOutput(); }

void App::tick() {
    m_impl->openOutput();  // at the latest
    m_impl->ads.tick();
    // Under an interstitial the stage waits, every clip where it was, until the advert closes.
    if (!m_impl->ads.hidesStage()) m_impl->stage->tick();
    // The tick's 1/24 s of audio, with the sounds the tick started at its beginning.
    if (m_impl->headlessAudio) m_impl->headlessAudio->advanceTicks(1);
    m_impl->sound.report();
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

bool App::soundReady() const { return m_impl->soundEngine && m_impl->soundEngine->ready(); }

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

#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"

namespace tt {

class BehaviourRegistry;
class EventLog;
class Overlay;
class HostPort;
class QImageSurfaceFactory;
class RecordingHost;
class Renderer;
class SimulatedAdExtension;
class Stage;
struct PlatformServices;

// The app wired in one place: content, behaviours, the device's ports (recorded for the driver)
// and the stage.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Loads <assetDir>/content and makes the stage. False with every message in errors.
    bool load(const std::string& assetDir, std::string& errors);
    // Starts the root (it shows its frame 1 before this returns).
    void start();
    // Opens the audio device of a run in a window (plays asked before wait for it): called once
    // the first frame is drawn, else by the first tick. Does nothing after the first time.
    void openOutput();
    // One timeline tick of everything that counts ticks (the stage, simulated advert loads). The
    // stage does not tick while an overlay hides it (an interstitial shows).
    void tick();

    const AppOptions& options() const;
    // The behaviours bound to symbols; a test may add its own before load().
    BehaviourRegistry& registry() const;
    Stage& stage() const;
    PlatformServices& services() const;
    EventLog& events() const;
    // The advertising extension of every run; with --ads=none it reports that it is not supported.
    SimulatedAdExtension& simulatedAds() const;
    Overlay* overlay() const;    // what the device draws over the stage, if anything
    Renderer& renderer() const;  // made by load(); draws the stage and the overlay
    QImageSurfaceFactory& surfaces() const;
    // True once load() is done, the instruments are prepared and the output is open: a play is
    // heard from then on.
    bool soundReady() const;
    // True while anything counts timeline ticks: a clip plays on a stage that shows, or an advert
    // is loading.
    bool wantsTicks() const;
    // The device's own host (browser, quit) behind the recorded one; null: record only.
    void setDeviceHost(HostPort* host);
    bool quitRequested() const;
    // Download objects alive, running or waiting for their deletion.
    int liveDownloads() const;
    // Deletes the download objects given up or ended, as the window's event loop does.
    void deleteEndedDownloads();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tt

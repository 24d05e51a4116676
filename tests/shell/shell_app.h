#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/behaviour.h"
#include "platform/display/events.h"
#include "platform/display/symbol.h"
#include "platform/random_source.h"
#include "platform/render/qimage_surface_factory.h"
#include "platform/services.h"
#include "support/fake_host.h"
#include "support/fake_sound.h"
#include "support/scene_table.h"

namespace tt {

class Clip;
class DisplayObject;
class Root;
class Stage;

// The shell behaviours on a fixture, with recording sound and host ports and the simulated
// advertising extension. Events read "sound NAME", "stopAll", "log LINE", "openUrl URL", "quit",
// "ad OP". A test adds behaviours of its own through `more`, before the fixture loads.
class ShellApp {
public:
    explicit ShellApp(bool adsSupported = true, const std::string& fixture = "shell_root.yaml",
                      const std::function<void(BehaviourRegistry&)>& more = {});
    ~ShellApp();

    Stage& stage() { return *m_stage; }
    Root& root();
    SimulatedAdExtension& ads() { return m_ads; }
    PlatformServices& services() { return m_services; }

    int frame();  // the root's absolute frame
    // The absolute frame of Scene `scene` frame `local` in the fixture's scene table, and where the
    // root is now ("Scene 2 frame 2"): tests name screens so, never by absolute frame.
    int at(int scene, int local);
    int at(test::SceneAt a) { return at(a.scene, a.frame); }
    std::string where();
    void show(int scene, int local);  // shows that frame of the root and stops
    int field(const std::string& name);
    DisplayObject* find(const std::string& path);  // instance names from the root, "a/b/c"
    Clip* clip(const std::string& path);
    int frameOf(const std::string& path);  // 0 when absent
    void tick(int n = 1);
    // Ticks until the root stops (at most 30 ticks).
    void settle();
    // Press and release at the centre of the object's bounds on the stage.
    void tap(const std::string& path);
    bool key(Key k);
    // Taps the digits that the open grown-up's gate asks for, as a grown-up reads them.
    void passGate();

    std::vector<std::string> takeEvents();
    int count(const std::string& event) const;
    void record(std::string event) { m_events.push_back(std::move(event)); }

private:
    std::vector<std::string> m_events;
    test::FakeSound m_sound;
    test::FakeHost m_host;
    SimulatedAdExtension m_ads;
    QImageSurfaceFactory m_surfaces;
    RandomSource m_random{1};  // a test may put its own in services()
    PlatformServices m_services;
    std::unique_ptr<SymbolLibrary> m_library;
    BehaviourRegistry m_registry;
    std::unique_ptr<Stage> m_stage;
};

}  // namespace tt

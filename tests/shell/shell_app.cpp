/*
 * Runs the shell on a fixture without a real device: the constructor wires the fake ports into the
 * services, fills the registry, loads the symbols and starts the stage. Tests then move the root
 * by frame, tick, tap or key, and read the result from clips, shared fields or the event log.
 * Sound, host and advert calls all go to that one log, so their order across ports can be checked.
 * `takeEvents` empties it, and `count` sees only what came after the last emptying.
 */
#include "shell_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "content/lang_caption.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "shell/grown_up_gate.h"
#include "shell/shell_behaviours.h"
#include "support/fixtures.h"

namespace tt {

ShellApp::ShellApp(bool adsSupported, const std::string& fixture,
                   const std::function<void(BehaviourRegistry&)>& more)
    : m_ads(adsSupported, 0) {
    // The observers are set before the stage starts, so the advert calls of start-up are logged
    // too.
    m_ads.setCallObserver([this](const std::string& op) { record("ad " + op); });
    m_sound.onEvent = [this](const std::string& e) { record(e == "stopAll" ? e : "sound " + e); };
    m_host.onEvent = [this](const std::string& e) { record(e); };
    m_services.sound = &m_sound;
    m_services.host = &m_host;
    m_services.ads = &m_ads;
    m_services.surfaces = &m_surfaces;
    m_services.random = &m_random;
    m_services.settings.bannerAdUnitId = "banner-unit";
    m_services.settings.interstitialAdUnitId = "interstitial-unit";
    // The space, `&` and `=` make URL encoding visible: the link must end in
    // `Tunetoy%20Studio%26x%3D1`.
    m_services.settings.developerId = "Tunetoy Studio&x=1";
    // The registry must be complete before the fixture loads, because the loader is handed it.
    registerShellBehaviours(m_registry);
    registerLangCaptions(m_registry);
    if (more) more(m_registry);

    m_library = test::loadFixture(fixture, &m_registry);
    m_stage = std::make_unique<Stage>(*m_library, m_registry, m_services);
    m_stage->start();
}

// Defined here, where `Stage` is a complete type; the header only declares it, and `unique_ptr`
// needs the full type to delete it.
ShellApp::~ShellApp() = default;

Root& ShellApp::root() { return *m_stage->root(); }

int ShellApp::frame() { return root().frame(); }

int ShellApp::at(int scene, int local) { return test::SceneTable(root().scenes()).frame(scene, local); }

std::string ShellApp::where() { return test::SceneTable(root().scenes()).name(frame()); }

void ShellApp::show(int scene, int local) { root().showFrame("Scene " + std::to_string(scene), local); }

int ShellApp::field(const std::string& name) { return root().fields().getInt(name); }

// Stops with null at the first missing step; an empty path gives the root itself.
DisplayObject* ShellApp::find(const std::string& path) {
    DisplayObject* at = &root();
    std::stringstream steps(path);
    std::string step;
    while (at && std::getline(steps, step, '/')) at = at->child(step);
    return at;
}

Clip* ShellApp::clip(const std::string& path) {
    DisplayObject* o = find(path);
    return o && o->type() == DisplayObject::Type::Clip ? static_cast<Clip*>(o) : nullptr;
}

int ShellApp::frameOf(const std::string& path) {
    Clip* c = clip(path);
    return c ? c->frame() : 0;
}

void ShellApp::tick(int n) {
    for (int i = 0; i < n; ++i) m_stage->tick();
}

// Gives up quietly after 30 ticks, so callers check where the root ended.
void ShellApp::settle() {
    for (int i = 0; i < 30 && root().isPlaying(); ++i) m_stage->tick();
}

void ShellApp::tap(const std::string& path) {
    DisplayObject* o = find(path);
    if (!o) {
        ADD_FAILURE() << "nothing at " << path;
        return;
    }
    const Rect b = o->boundsOnStage();
    const Point centre{b.x + b.width / 2, b.y + b.height / 2};
    m_stage->pointerPress(centre);
    m_stage->pointerRelease(centre);
}

bool ShellApp::key(Key k) {
    KeyEvent e;
    e.key = k;
    if (k == Key::Other) e.text = "a";
    return m_stage->keyDown(e);
}

void ShellApp::passGate() {
    GrownUpGate* gate = GrownUpGate::of(root());
    if (!gate || !gate->isOpen()) {
        ADD_FAILURE() << "no grown-up's gate shows";
        return;
    }
    // The digits are read before the first tap, as the taps work on the gate itself.
    const GrownUpGate::Digits digits = gate->asked();
    for (int d : digits) tap("grownUpGate/key" + std::to_string(d));
}

std::vector<std::string> ShellApp::takeEvents() {
    std::vector<std::string> out;
    out.swap(m_events);
    return out;
}

int ShellApp::count(const std::string& event) const {
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
}

}  // namespace tt

/*
 * Maps scene names and scene-local frames onto the one run of frames that Clip plays. Jumps that
 * name a scene go through absoluteFrame, the others start from the scene under the playhead, and
 * both end in Clip's own jump. It also holds at most one activity for a scene name.
 */
#include "root.h"

#include "behaviour.h"
#include "stage.h"
#include "symbol.h"

namespace tt {

Root::Root(const SymbolDef& def) : Clip(def) {}

Root::~Root() = default;

RootActivity* Root::activity(const std::string& scene) const {
    for (const auto& [name, activity] : m_activities)
        if (name == scene) return activity.get();
    return nullptr;
}

void Root::attach(std::string scene, std::unique_ptr<RootActivity> activity) {
    for (auto& [name, held] : m_activities) {
        if (name == scene) {
            // A second activity for the same scene takes the place of the first, which is
            // destroyed here.
            held = std::move(activity);
            return;
        }
    }
    m_activities.emplace_back(std::move(scene), std::move(activity));
}

const std::vector<SceneDef>& Root::scenes() const {
    return def().scenes;
}

const SceneDef* Root::currentScene() const {
    // A scene with firstFrame 11 and frameCount 5 covers frames 11 to 15; 16 is already outside.
    for (const auto& s : def().scenes)
        if (frame() >= s.firstFrame && frame() < s.firstFrame + s.frameCount) return &s;
    return nullptr;
}

const SceneDef* Root::scene(const std::string& name) const {
    for (const auto& s : def().scenes)
        if (s.name == name) return &s;
    return nullptr;
}

int Root::sceneLocalFrame() const {
    const SceneDef* s = currentScene();
    return s ? frame() - s->firstFrame + 1 : frame();
}

int Root::absoluteFrame(const std::string& sceneName, int localFrame) const {
    const SceneDef* s = scene(sceneName);
    // Local frame 1 is firstFrame itself: with firstFrame 11, local frame 3 is 13.
    return s ? s->firstFrame + localFrame - 1 : 0;
}

void Root::showFrame(const std::string& sceneName, int localFrame) {
    int f = absoluteFrame(sceneName, localFrame);
    // An unknown scene leaves the playhead where it is. The log needs a stage, which the root may
    // not have.
    if (f == 0) {
        if (stage()) stage()->log("no scene named " + sceneName);
        return;
    }
    Clip::showFrame(f);
}

void Root::playFrom(const std::string& sceneName, int localFrame) {
    int f = absoluteFrame(sceneName, localFrame);
    if (f == 0) {
        if (stage()) stage()->log("no scene named " + sceneName);
        return;
    }
    Clip::playFrom(f);
}

void Root::showFrameInScene(int localFrame) {
    const SceneDef* s = currentScene();
    // Outside any scene the number is taken as an absolute frame.
    Clip::showFrame(s ? s->firstFrame + localFrame - 1 : localFrame);
}

void Root::playFromInScene(int localFrame) {
    const SceneDef* s = currentScene();
    Clip::playFrom(s ? s->firstFrame + localFrame - 1 : localFrame);
}

void Root::setPerspective(const Perspective& p) {
    m_perspective = p;
    markChanged();
}

}  // namespace tt

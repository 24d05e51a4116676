#include "root.h"

#include "stage.h"
#include "symbol.h"

namespace tt {

Root::Root(const SymbolDef& def) : Clip(def) {}

const std::vector<SceneDef>& Root::scenes() const {
    return def().scenes;
}

const SceneDef* Root::currentScene() const {
    for (const auto& s : def().scenes)
        if (currentFrame() >= s.firstFrame && currentFrame() < s.firstFrame + s.frameCount) return &s;
    return nullptr;
}

const SceneDef* Root::scene(const std::string& name) const {
    for (const auto& s : def().scenes)
        if (s.name == name) return &s;
    return nullptr;
}

int Root::sceneLocalFrame() const {
    const SceneDef* s = currentScene();
    return s ? currentFrame() - s->firstFrame + 1 : currentFrame();
}

int Root::absoluteFrame(const std::string& sceneName, int localFrame) const {
    const SceneDef* s = scene(sceneName);
    return s ? s->firstFrame + localFrame - 1 : 0;
}

void Root::gotoAndStop(const std::string& sceneName, int localFrame) {
    int f = absoluteFrame(sceneName, localFrame);
    if (f == 0) {
        if (stage()) stage()->log("no scene named " + sceneName);
        return;
    }
    Clip::gotoAndStop(f);
}

void Root::gotoAndPlay(const std::string& sceneName, int localFrame) {
    int f = absoluteFrame(sceneName, localFrame);
    if (f == 0) {
        if (stage()) stage()->log("no scene named " + sceneName);
        return;
    }
    Clip::gotoAndPlay(f);
}

void Root::gotoAndStopInScene(int localFrame) {
    const SceneDef* s = currentScene();
    Clip::gotoAndStop(s ? s->firstFrame + localFrame - 1 : localFrame);
}

void Root::gotoAndPlayInScene(int localFrame) {
    const SceneDef* s = currentScene();
    Clip::gotoAndPlay(s ? s->firstFrame + localFrame - 1 : localFrame);
}

void Root::setPerspective(const Perspective& p) {
    m_perspective = p;
    markChanged();
}

}  // namespace tt

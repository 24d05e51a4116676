#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clip.h"

namespace tt {

class RootActivity;
struct SceneDef;

// The top-level clip: its frames are divided into named scenes.
class Root : public Clip {
public:
    explicit Root(const SymbolDef& def);
    ~Root() override;

    const std::vector<SceneDef>& scenes() const;
    const SceneDef* currentScene() const;
    const SceneDef* scene(const std::string& name) const;
    int sceneLocalFrame() const;  // the current frame, counted within its scene from 1
    // Absolute frame of a scene-local frame; 0 if the scene is unknown.
    int absoluteFrame(const std::string& scene, int localFrame) const;

    using Clip::playFrom;
    using Clip::showFrame;
    // Jumps that name a scene address that scene's local frame.
    void showFrame(const std::string& scene, int localFrame);
    void playFrom(const std::string& scene, int localFrame);
    // Jumps that name no scene address a frame of the scene the playhead is in now.
    void showFrameInScene(int localFrame);
    void playFromInScene(int localFrame);

    const Perspective& perspective() const { return m_perspective; }
    void setPerspective(const Perspective& p);

    // Asked each time a layer marked to mirror places its child: true while the app's language
    // reads right to left.
    void setReadsRightToLeft(std::function<bool()> reads) { m_readsRightToLeft = std::move(reads); }

    // The activity attached to the root that fills a scene; null when none is.
    RootActivity* activity(const std::string& scene) const;
    void attach(std::string scene, std::unique_ptr<RootActivity> activity);

protected:
    bool mirrorsPlacements() const override { return m_readsRightToLeft && m_readsRightToLeft(); }

private:
    Perspective m_perspective;
    std::function<bool()> m_readsRightToLeft;
    std::vector<std::pair<std::string, std::unique_ptr<RootActivity>>> m_activities;  // by scene
};

}  // namespace tt

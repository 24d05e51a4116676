#pragma once

#include <string>
#include <vector>

#include "platform/display/symbol.h"

namespace tt::test {

// The root's scenes as the content numbers them, so that tests name a screen by its scene address
// ("Scene 3" frame 2) and never by its absolute frame, which moves when an earlier scene grows:
//
//     const SceneTable& scenes = SceneTable::app();    // the app's content, read once
//     EXPECT_EQ(root.frame(), scenes.frame(3, 2));     // Scene 3 frame 2
//     EXPECT_EQ(scenes.name(root.frame()), "Scene 3 frame 2");
//
// A scene that does not exist, or a frame outside its scene, fails the current test (and gives 0).
class SceneTable {
public:
    explicit SceneTable(std::vector<SceneDef> scenes) : m_scenes(std::move(scenes)) {}
    // The scenes of the app's own content (build/assets/content).
    static const SceneTable& app();

    int frame(const std::string& scene, int local) const;
    int frame(int scene, int local) const { return frame("Scene " + std::to_string(scene), local); }
    int first(int scene) const { return frame(scene, 1); }
    // "Scene S frame N" of an absolute frame; "frame A" outside every scene.
    std::string name(int absolute) const;

private:
    std::vector<SceneDef> m_scenes;
};

// A scene address for tables of cases, resolved when the test runs: {3, 2} is Scene 3 frame 2.
struct SceneAt {
    int scene;
    int frame;
};
std::string nameOf(SceneAt at);  // "Scene S frame N", as SceneTable::name writes it

}  // namespace tt::test

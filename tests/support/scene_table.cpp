/*
 * Translates between a scene's own frame numbers, which start at 1, and the absolute frames of the
 * root's timeline, by searching the list of scenes in order.
 */
#include "scene_table.h"

#include <gtest/gtest.h>

#include "platform/display/content_loader.h"

namespace tt::test {

const SceneTable& SceneTable::app() {
    // Loaded on the first call and kept for the process. After a failed load the empty table is
    // kept too: only the first caller sees the loader's errors, later lookups report a missing
    // scene.
    static const SceneTable table = [] {
        const std::string assets = std::string(TT_BUILD_DIR) + "/assets";
        ContentLoader loader({assets, nullptr, {}});
        loader.addDirectory(assets + "/content");
        SymbolLibrary library;
        if (!loader.finish(library) || !library.root()) {
            ADD_FAILURE() << "the app's content does not load:\n" << loader.errorText();
            return SceneTable({});
        }
        return SceneTable(library.root()->scenes);
    }();
    return table;
}

int SceneTable::frame(const std::string& scene, int local) const {
    for (const SceneDef& s : m_scenes) {
        if (s.name != scene) continue;
        if (local < 1 || local > s.frameCount) {
            ADD_FAILURE() << scene << " has no frame " << local << " (it has " << s.frameCount << ")";
            return 0;
        }
        // With firstFrame 10, local frame 2 is absolute frame 11; name reverses this as 11 - 10 +
        // 1.
        return s.firstFrame + local - 1;
    }
    ADD_FAILURE() << "no scene named " << scene;
    return 0;
}

std::string SceneTable::name(int absolute) const {
    for (const SceneDef& s : m_scenes)
        if (absolute >= s.firstFrame && absolute < s.firstFrame + s.frameCount)
            return s.name + " frame " + std::to_string(absolute - s.firstFrame + 1);
    return "frame " + std::to_string(absolute);
}

// Formats the numbers alone, without checking that the scene exists.
std::string nameOf(SceneAt at) {
    return "Scene " + std::to_string(at.scene) + " frame " + std::to_string(at.frame);
}

}  // namespace tt::test

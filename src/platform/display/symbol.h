#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphic.h"

namespace tt {

struct SymbolDef;

// Transform and look of a placement at one keyframe. Unset values keep the previous key's.
struct Keyframe {
    int frame = 1;  // frame of the parent, absolute
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    bool tween = true;  // interpolate linearly towards the next key
    bool operator==(const Keyframe&) const = default;
};

// One child placed on a run of frames of its parent's timeline.
struct Placement {
    std::string name;                   // instance name; may be empty
    std::string symbol;                 // symbol name, or empty for an inline graphic
    const SymbolDef* symbolDef = nullptr;  // resolved after loading
    std::optional<GraphicDef> graphic;  // inline graphic (shape, svg, image, text)
    int firstFrame = 1;                 // run, inclusive, absolute frames of the parent
    int lastFrame = 1;
    std::vector<Keyframe> keys;         // at least one; keys[0].frame == firstFrame
    std::vector<Filter> filters;
    std::optional<ColorTransform> colorTransform;
    std::optional<Matrix3D> pose;       // fixed 3D pose, overrides x/y/scale/rotation
    bool cached = false;
    std::string maskName;               // instance name of the sibling that this child masks
    // Root layers only: how the child stands while the root reads right to left. Place: at the
    // stage's width minus x, drawn as it is; Picture: there, and drawn mirrored too.
    enum class Mirror { None, Place, Picture } mirror = Mirror::None;
    int line = 0;                       // source line, for messages
};

struct SceneDef {
    std::string name;
    int firstFrame = 1;  // absolute
    int frameCount = 1;
    bool operator==(const SceneDef&) const = default;
};

struct SymbolDef {
    enum class Kind { Clip, Button };
    std::string name;  // class name
    Kind kind = Kind::Clip;
    std::string file;  // source file and line, for messages
    int line = 0;

    // Clip
    int frameCount = 1;
    std::map<std::string, int> labels;               // label -> frame
    std::map<int, std::vector<std::string>> sounds;  // frame -> sound names started on arrival
    std::vector<Placement> placements;               // drawing order: first is bottom
    std::vector<SceneDef> scenes;                    // only for the root

    // Button: the children of each state; hit defaults to up
    std::vector<Placement> up, over, down, hit;
    std::string downSound;  // sound started by a press on the button

    std::optional<std::string> labelAt(int frame) const;
};

// Every symbol of the content, immutable once loaded.
class SymbolLibrary {
public:
    const SymbolDef* find(const std::string& name) const;
    const SymbolDef* root() const { return m_root; }

    // Used by the loader only. The library takes the definition where it lies, so that the
    // placements that point at it stay valid.
    const SymbolDef& add(std::unique_ptr<SymbolDef> def);
    void setRoot(const SymbolDef* root) { m_root = root; }
    const std::map<std::string, std::unique_ptr<SymbolDef>>& all() const { return m_symbols; }

private:
    std::map<std::string, std::unique_ptr<SymbolDef>> m_symbols;
    const SymbolDef* m_root = nullptr;
};

}  // namespace tt

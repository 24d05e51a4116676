#pragma once

// The records of the compiled content (format version CompiledContent::kVersion). Each symbol
// names its runs of labels, frame sounds, scenes and placements; each placement its runs of keys,
// filters, its graphic (in the section of its kind), colour transform and pose. Runs are written,
// and must be read, in that order, each section's runs one after another (see Cursor).

#include "frame.h"

namespace tt::compiled {

enum Section : std::size_t {
    kStrings,
    kRoot,
    kSymbols,
    kLabels,
    kFrameSounds,
    kScenes,
    kPlacements,
    kKeys,
    kFilters,
    kColorTransforms,
    kPoses,
    kShapes,
    kPoints,
    kStops,
    kSvgs,
    kImages,
    kTexts,
    kSectionCount
};

struct RootRecord {
    Str name, file;
    std::uint32_t line = 0, pad = 0;
};

struct SymbolRecord {
    Str name, file, downSound;
    std::uint32_t line = 0;
    std::uint32_t kind = 0;  // 0 clip, 1 button
    std::uint32_t frameCount = 1;
    std::uint32_t pad = 0;
    Span labels, sounds, scenes;
    Span lists[5];  // placements, up, over, down, hit
};

struct LabelRecord {
    Str name;
    std::uint32_t frame = 0, pad = 0;
};

struct FrameSoundRecord {  // in frame order; the names of one frame in the order they start
    Str name;
    std::uint32_t frame = 0, pad = 0;
};

struct SceneRecord {
    Str name;
    std::uint32_t firstFrame = 0, frameCount = 0;
};

enum class GraphicKind : std::uint32_t { None, Shape, Svg, Image, Text };

struct PlacementRecord {
    Str name, symbol, mask;
    std::uint32_t line = 0, firstFrame = 0, lastFrame = 0;
    std::uint32_t cached = 0;
    GraphicKind graphic = GraphicKind::None;
    std::uint32_t mirror = 0;                              // Placement::Mirror
    Span keys, filters, graphicRun, colorTransform, pose;  // graphicRun: 1 record of its kind, or none
};

// Keyframe: present has a bit per value given (x, y, scaleX, scaleY, rotation, alpha, visible).
struct KeyRecord {
    std::int32_t frame = 0;
    std::uint32_t present = 0;
    std::uint32_t visible = 0, tween = 0;
    double values[6] = {};  // x, y, scaleX, scaleY, rotation, alpha
};

struct FilterRecord {
    std::uint32_t kind = 0;  // 0 bevel, 1 drop shadow
    std::int32_t quality = 0;
    std::uint32_t colourA = 0;  // bevel: highlight; drop shadow: its colour
    std::uint32_t colourB = 0;  // bevel: shadow
    std::uint32_t flags = 0;    // 1 inner, 2 knockout, 4 hide the object
    std::uint32_t pad = 0;
    double angle = 0, blurX = 0, blurY = 0, distance = 0, strength = 0;
};

struct ColorTransformRecord {
    double values[8] = {};  // rm gm bm am ro go bo ao
};

struct PoseRecord {
    double m[16] = {};
};

struct ShapeRecord {
    std::uint32_t kind = 0;      // ShapeDef::Kind
    std::uint32_t fillKind = 0;  // Fill::Kind
    std::uint32_t fillColour = 0, strokeColour = 0;
    double box[4] = {};
    double radius = 0, strokeWidth = 0;
    double from[2] = {}, to[2] = {}, centre[2] = {};
    double fillRadius = 0;
    Span points, stops;
    Str path;
};

struct PointRecord {
    double x = 0, y = 0;
};

struct StopRecord {
    double offset = 0;
    std::uint32_t colour = 0, pad = 0;
};

struct PictureRecord {  // an svg or an image; its file named relative to the asset folder
    Str file;
    double box[4] = {};
};

struct TextRecord {
    Str text, font;
    double size = 0;
    std::uint32_t colour = 0;
    std::uint32_t flags = 0;  // 1 html, 2 bold, 4 right to left
    std::uint32_t align = 0;  // TextDef::Align
    std::uint32_t pad = 0;
    double box[4] = {};
};

static_assert(sizeof(RootRecord) == 24 && sizeof(SymbolRecord) == 104 && sizeof(LabelRecord) == 16 &&
              sizeof(FrameSoundRecord) == 16 && sizeof(SceneRecord) == 16 && sizeof(PlacementRecord) == 88 &&
              sizeof(KeyRecord) == 64 && sizeof(FilterRecord) == 64 && sizeof(ColorTransformRecord) == 64 &&
              sizeof(PoseRecord) == 128 && sizeof(ShapeRecord) == 144 && sizeof(PointRecord) == 16 &&
              sizeof(StopRecord) == 16 && sizeof(PictureRecord) == 40 && sizeof(TextRecord) == 72);

inline constexpr std::uint32_t kContentRecordBytes[kSectionCount] = {
    1,
    sizeof(RootRecord),
    sizeof(SymbolRecord),
    sizeof(LabelRecord),
    sizeof(FrameSoundRecord),
    sizeof(SceneRecord),
    sizeof(PlacementRecord),
    sizeof(KeyRecord),
    sizeof(FilterRecord),
    sizeof(ColorTransformRecord),
    sizeof(PoseRecord),
    sizeof(ShapeRecord),
    sizeof(PointRecord),
    sizeof(StopRecord),
    sizeof(PictureRecord),
    sizeof(PictureRecord),
    sizeof(TextRecord),
};

}  // namespace tt::compiled

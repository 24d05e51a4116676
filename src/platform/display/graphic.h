#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "geometry.h"

namespace tt {

// Colours are 0xAARRGGBB.
using Argb = std::uint32_t;

struct GradientStop {
    double offset = 0;  // 0..1
    Argb color = 0xFF000000;
    bool operator==(const GradientStop&) const = default;
};

struct Fill {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Argb color = 0xFF000000;
    Point from, to;        // linear: start and end point, local units
    Point centre;          // radial
    double radius = 0;     // radial
    std::vector<GradientStop> stops;
    bool operator==(const Fill&) const = default;
};

struct Stroke {
    double width = 0;  // 0: no stroke
    Argb color = 0xFF000000;
    bool operator==(const Stroke&) const = default;
};

// One vector shape in its symbol's coordinates.
struct ShapeDef {
    enum class Kind { Rect, RoundRect, Ellipse, Polygon, Path };
    Kind kind = Kind::Rect;
    Rect box;                   // rect, roundRect, ellipse
    double radius = 0;          // roundRect
    std::vector<Point> points;  // polygon (closed)
    std::string path;           // SVG path data ("M 0 0 L 10 0 ...")
    Fill fill;
    Stroke stroke;
    bool operator==(const ShapeDef&) const = default;
};

// An SVG picture, either a file under assets/ or an icon of the picture set, drawn into box.
struct SvgDef {
    std::string file;  // resolved asset path of the SVG
    Rect box;
    bool operator==(const SvgDef&) const = default;
};

struct ImageDef {
    std::string file;  // resolved asset path (PNG, JPEG)
    Rect box;
    bool operator==(const ImageDef&) const = default;
};

struct TextDef {
    std::string text;     // plain text, or HTML when html is true
    bool html = false;
    std::string font = "Andika";
    double size = 24;     // pixel size in stage units
    Argb color = 0xFF000000;
    bool bold = false;
    enum class Align { Left, Centre, Right } align = Align::Left;
    Rect box;             // layout box: text wraps inside box.width
    bool rightToLeft = false;
    bool operator==(const TextDef&) const = default;
};

using GraphicDef = std::variant<ShapeDef, SvgDef, ImageDef, TextDef>;

// Colour transform: channel' = channel * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;

    bool isIdentity() const { return rm == 1 && gm == 1 && bm == 1 && am == 1 && ro == 0 && go == 0 && bo == 0 && ao == 0; }
    static ColorTransform tint(Argb rgb);  // full tint: multipliers 0, offsets the colour, alpha kept
    ColorTransform concat(const ColorTransform& inner) const;  // apply inner first, then this
    bool operator==(const ColorTransform&) const = default;
};

struct BevelFilter {
    double angle = 45;           // degrees
    double blurX = 4, blurY = 4;  // stage units
    double distance = 4;
    Argb highlight = 0xFFFFFFFF;  // colour with alpha
    Argb shadow = 0xFF000000;
    double strength = 1;
    int quality = 1;             // box-blur passes
    bool inner = true;
    bool knockout = false;
    bool operator==(const BevelFilter&) const = default;
};

struct DropShadowFilter {
    Argb color = 0xFF000000;     // colour with alpha
    double angle = 45;
    double blurX = 4, blurY = 4;
    double distance = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
    bool operator==(const DropShadowFilter&) const = default;
};

using Filter = std::variant<BevelFilter, DropShadowFilter>;

// A stroked polyline drawn onto a pixel surface.
struct VectorPath {
    struct Segment {
        Point from, to;
    };
    std::vector<Segment> segments;
    double thickness = 1;
    Argb color = 0xFFFF0000;
    bool roundCapsAndJoins = true;
};

}  // namespace tt

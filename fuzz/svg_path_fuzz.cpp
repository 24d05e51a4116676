// Any path data parses to some outline (possibly empty) in bounded time, and its bounds and hit
// tests stay finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/display/qt/shape_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tt::ShapeDef shape;
    shape.kind = tt::ShapeDef::Kind::Path;
    shape.path.assign(reinterpret_cast<const char*>(data), size);
    shape.fill.kind = tt::Fill::Kind::Solid;
    shape.stroke.width = 3;
    QPainterPath outline = tt::shapePath(shape);
    tt::Rect b = tt::shapeBounds(shape, outline);
    if (!std::isfinite(b.x) || !std::isfinite(b.width)) __builtin_trap();
    tt::shapeContains(shape, outline, tt::strokeArea(shape, outline),
                      {b.x + b.width / 2, b.y + b.height / 2});
    return 0;
}

#pragma once

#include <QPainterPath>

#include "geometry.h"
#include "graphic.h"

namespace tt {

// Outline of a shape in its symbol's coordinates (SVG path data is parsed; bad data ends the path
// where it stops making sense).
QPainterPath shapePath(const ShapeDef& shape);
QPainterPath parseSvgPath(const std::string& data);

// Bounds of a shape as drawn, its stroke included.
Rect shapeBounds(const ShapeDef& shape, const QPainterPath& outline);

}  // namespace tt

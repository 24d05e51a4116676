#pragma once

#include <QPainterPath>

#include "platform/display/geometry.h"
#include "platform/display/graphic.h"

namespace tt {

// Outline of a shape in its symbol's coordinates (SVG path data is parsed; bad data ends the path
// where it stops making sense).
QPainterPath shapePath(const ShapeDef& shape);
QPainterPath parseSvgPath(const std::string& data);

// Bounds of a shape as drawn, its stroke included.
Rect shapeBounds(const ShapeDef& shape, const QPainterPath& outline);
// The area that the shape's stroke covers; empty when it has no stroke.
QPainterPath strokeArea(const ShapeDef& shape, const QPainterPath& outline);
// True when the point lies in the filled area or on the stroke (stroke: the shape's strokeArea).
bool shapeContains(const ShapeDef& shape, const QPainterPath& outline, const QPainterPath& stroke, Point p);

}  // namespace tt

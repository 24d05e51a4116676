#pragma once

#include <QTransform>

#include "platform/display/geometry.h"

namespace tt {

// Focal length of a perspective with the given field of view (degrees) over a stage of the given
// width: (width / 2) / tan(fov / 2). 55 degrees over 800 units gives about 768.4.
double focalLength(double fieldOfViewDeg, double stageWidth);

// The plane z = 0 of an object under a 3D pose, seen through the perspective, as a projective 2D
// transform from the object's coordinates to its parent's. A point (x, y, 0) maps by the matrix to
// (X, Y, Z); the screen point is centre + f * (X - cx, Y - cy) / (f + Z).
QTransform poseTransform(const Matrix3D& pose, const Perspective& perspective, double stageWidth);

}  // namespace tt

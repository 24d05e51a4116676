#pragma once

#include "platform/display/geometry.h"
#include "projective.h"

namespace tt {

class DisplayObject;

// Focal length of a perspective with the given field of view (degrees) over a stage of the given
// width: (width / 2) / tan(fov / 2). 55 degrees over 800 units gives about 768.4.
double focalLength(double fieldOfViewDeg, double stageWidth);

// The plane z = 0 of an object under a 3D pose, seen through the perspective, as a projective 2D
// transform from the object's coordinates to its parent's. A point (x, y, 0) maps by the matrix to
// (X, Y, Z); the screen point is centre + f * (X - cx, Y - cy) / (f + Z).
Projective poseTransform(const Matrix3D& pose, const Perspective& perspective, double stageWidth);

// How an object stands in its parent as drawn: its 3D pose under the root's perspective while it
// has one, else its 2D placement.
Projective localToParent(const DisplayObject& object, const Perspective& perspective);

}  // namespace tt

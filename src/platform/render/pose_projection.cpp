#include "pose_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"

namespace tt {

double focalLength(double fieldOfViewDeg, double stageWidth) {
    const double fov = std::clamp(std::isfinite(fieldOfViewDeg) ? fieldOfViewDeg : 55.0, 1.0, 179.0);
    return (stageWidth / 2) / std::tan(fov * std::numbers::pi / 360);
}

Projective poseTransform(const Matrix3D& pose, const Perspective& perspective, double stageWidth) {
    const auto& m = pose.m;
    const double f = focalLength(perspective.fieldOfView, stageWidth);
    const double cx = perspective.centre.x;
    const double cy = perspective.centre.y;
    // screen x = (f X + cx Z) / (f + Z), and the same for y: each of X, Y, Z is linear in (x, y, 1),
    // so the whole is one homography. Divided through by f to keep the numbers near 1.
    const double k = 1 / f;
    return {(f * m[0] + cx * m[2]) * k,   (f * m[1] + cy * m[2]) * k,   m[2] * k,
            (f * m[4] + cx * m[6]) * k,   (f * m[5] + cy * m[6]) * k,   m[6] * k,
            (f * m[12] + cx * m[14]) * k, (f * m[13] + cy * m[14]) * k, (f + m[14]) * k};
}

Projective localToParent(const DisplayObject& o, const Perspective& perspective) {
    if (o.pose()) return poseTransform(*o.pose(), perspective, Stage::Width);
    return Projective::fromAffine(o.localTransform());
}

}  // namespace tt

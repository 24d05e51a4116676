#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/pose_projection.h"

namespace tt {
namespace {

// The pose of the first picture in the instruments section, column by column.
Matrix3D firstPose() {
    return {{0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0, 402.950012, 220.362213, 1.598352, 1}};
}

// The projection by hand: matrix times (x, y, 0, 1), then centre + f (X - cx, Y - cy) / (f + Z).
Point byHand(const Matrix3D& pose, double f, Point c, Point p) {
    const auto& m = pose.m;
    const double X = m[0] * p.x + m[4] * p.y + m[12];
    const double Y = m[1] * p.x + m[5] * p.y + m[13];
    const double Z = m[2] * p.x + m[6] * p.y + m[14];
    return {c.x + f * (X - c.x) / (f + Z), c.y + f * (Y - c.y) / (f + Z)};
}

// The focal length follows the field of view over the stage width.
TEST(PoseProjection, FocalLength) {
    EXPECT_NEAR(focalLength(55, 800), 768.39, 0.01);
    EXPECT_NEAR(focalLength(90, 800), 400, 1e-9);
    EXPECT_TRUE(std::isfinite(focalLength(0, 800)));
    EXPECT_TRUE(std::isfinite(focalLength(std::nan(""), 800)));
}

// Corners of a picture under the pose land where the perspective formula puts them, and the tilt
// shows: the top edge (away from the viewer) is shorter than the bottom edge.
TEST(PoseProjection, MatchesThePerspectiveFormula) {
    const Perspective persp{55, {400, 240}};
    const Matrix3D pose = firstPose();
    const Projective t = poseTransform(pose, persp, 800);
    const double f = focalLength(55, 800);
    const Point corners[] = {{-100, -80}, {100, -80}, {100, 80}, {-100, 80}, {0, 0}, {37.5, -12.25}};
    for (const Point& c : corners) {
        const Point want = byHand(pose, f, persp.centre, c);
        const Point got = t.map(c);
        EXPECT_NEAR(got.x, want.x, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(got.y, want.y, 1e-6) << c.x << "," << c.y;
    }
    const double top = t.map({100, -80}).x - t.map({-100, -80}).x;
    const double bottom = t.map({100, 80}).x - t.map({-100, 80}).x;
    EXPECT_LT(top, bottom);
    EXPECT_EQ(t.kind(), Projective::Kind::Project);
}

// With no depth and no tilt the projection is the plain 2D placement, wherever the centre is.
TEST(PoseProjection, FlatPoseIsA2DPlacement) {
    Matrix3D flat;
    flat.m[0] = 2;
    flat.m[5] = 0.5;
    flat.m[12] = 30;
    flat.m[13] = -4;
    const Projective t = poseTransform(flat, Perspective{55, {123, 45}}, 800);
    const Point p = t.map({10, 10});
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 1, 1e-9);
}

}  // namespace
}  // namespace tt

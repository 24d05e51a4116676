// The renderer's own transform maps, inverts, composes and classifies as Qt's QTransform does, so
// that what the cache policy and the damage tracker reckon is where the backend draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QPainterPath>
#include <QTransform>

#include "platform/render/pose_projection.h"
#include "platform/render/projective.h"

namespace tt {
namespace {

QTransform toQ(const Projective& t) {
    return QTransform(t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.dx, t.dy, t.m33);
}

void expectNear(const Rect& got, const QRectF& want, double tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x(), tolerance) << what;
    EXPECT_NEAR(got.y, want.y(), tolerance) << what;
    EXPECT_NEAR(got.width, want.width(), tolerance) << what;
    EXPECT_NEAR(got.height, want.height(), tolerance) << what;
}

struct Case {
    const char* what;
    Projective t;
    Projective::Kind kind;
};

std::vector<Case> cases() {
    Matrix3D tilted;  // turned about the vertical axis, pushed back
    tilted.m = {0.8, 0, -0.6, 0, 0, 1, 0, 0, 0.6, 0, 0.8, 0, 300, 200, 40, 1};
    Matrix3D behind = tilted;  // so far towards the viewer that part of the plane is behind them
    behind.m[14] = -760;
    return {
        {"identity", Projective(), Projective::Kind::Identity},
        {"translation", Projective::translation(12.5, -3), Projective::Kind::Translate},
        {"scale", Projective::scaling(2.4, 2.4) * Projective::translation(7, 9), Projective::Kind::Scale},
        {"mirror", Projective::scaling(-1.5, 2), Projective::Kind::Scale},
        {"turn", Projective::fromAffine(Affine::fromParts(40, 60, 1.2, 1.2, 30)), Projective::Kind::Rotate},
        {"shear", Projective{1, 0.4, 0, 0.2, 1, 0, 5, 6, 1}, Projective::Kind::Shear},
        {"pose", poseTransform(tilted, Perspective{}, 800) * Projective::scaling(2, 2),
         Projective::Kind::Project},
        {"pose partly behind the viewer", poseTransform(behind, Perspective{}, 800),
         Projective::Kind::Project},
    };
}

TEST(Projective, AgreesWithQTransform) {
    const Rect r{-100, -80, 200, 160};
    const QRectF q(r.x, r.y, r.width, r.height);
    for (const Case& c : cases()) {
        const QTransform qt = toQ(c.t);
        EXPECT_EQ(c.t.kind(), c.kind) << c.what;
        EXPECT_EQ(static_cast<int>(c.t.kind()), qt.type() == QTransform::TxNone        ? 0
                                                : qt.type() == QTransform::TxTranslate ? 1
                                                : qt.type() == QTransform::TxScale     ? 2
                                                : qt.type() == QTransform::TxRotate    ? 3
                                                : qt.type() == QTransform::TxShear     ? 4
                                                                                       : 5)
            << c.what;
        EXPECT_NEAR(c.t.determinant(), qt.determinant(), 1e-9) << c.what;
        // Qt maps a rectangle partly behind the viewer as a path clipped at its near plane.
        const QRectF want = c.t.projects() ? qt.map([&] {
                                                   QPainterPath p;
                                                   p.addRect(q);
                                                   return p;
                                               }())
                                                 .boundingRect()
                                           : qt.mapRect(q);
        expectNear(c.t.mapRect(r), want, 1e-6 * std::max(1.0, want.width()), c.what);
        const Point p = c.t.map({37.5, -12.25});
        const QPointF qp = qt.map(QPointF(37.5, -12.25));
        EXPECT_NEAR(p.x, qp.x(), 1e-9) << c.what;
        EXPECT_NEAR(p.y, qp.y(), 1e-9) << c.what;
        // The inverse takes a mapped point back; composition applies the left one first.
        const Point back = c.t.inverted().map(p);
        EXPECT_NEAR(back.x, 37.5, 1e-6) << c.what;
        EXPECT_NEAR(back.y, -12.25, 1e-6) << c.what;
        const Projective then = Projective::translation(3, 4);
        const Point composed = (c.t * then).map({1, 2});
        const Point stepwise = then.map(c.t.map({1, 2}));
        EXPECT_NEAR(composed.x, stepwise.x, 1e-9) << c.what;
        EXPECT_NEAR(composed.y, stepwise.y, 1e-9) << c.what;
    }
}

// A transform that flattens everything is not invertible, and its inverse is the identity.
TEST(Projective, FlatTransformsDoNotInvert) {
    const Projective flat = Projective::scaling(0, 2);
    EXPECT_FALSE(flat.invertible());
    EXPECT_EQ(flat.inverted(), Projective());
    const Projective edgeOn{1, 0, 0, 2, 0, 0, 5, 5, 1};
    EXPECT_FALSE(edgeOn.invertible());
    EXPECT_EQ(edgeOn.inverted(), Projective());
}

}  // namespace
}  // namespace tt

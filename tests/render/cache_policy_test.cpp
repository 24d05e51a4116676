// What the cache policy keeps of a turned picture in a window: one drawing per angle, placed by
// whole pixels, found again at the same angle and never at another.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/graphic_object.h"
#include "platform/render/cache_policy.h"
#include "platform/render/qpainter_backend.h"

namespace tt {
namespace {

Projective turned(double degrees, double scale, double x, double y) {
    const double a = degrees * std::numbers::pi / 180;
    return {
        std::cos(a) * scale, std::sin(a) * scale, 0, -std::sin(a) * scale, std::cos(a) * scale, 0, x, y, 1};
}

struct Policy {
    Policy() {
        policy.setAutoCaching(true);
        piece = std::make_shared<GraphicObject>(def);
    }
    // One drawing's plan for the piece, made when the plan says so.
    CachePolicy::LeafPlan draw(const Projective& T,
                               CachePolicy::LeafKind kind = CachePolicy::LeafKind::Picture) {
        policy.beginFrame(++frame, {0, 0, 1920, 1152}, {0, 0, 1920, 1152});
        CachePolicy::LeafPlan plan = policy.planLeaf(*piece, "v1", T, {-50, -20, 100, 40}, kind);
        if (plan.kind == CachePolicy::LeafPlan::Kind::Make) policy.madeLeaf(plan);
        policy.endFrame();
        return plan;
    }

    GraphicDef def{ShapeDef{}};
    QPainterBackend backend{"", {}};
    CachePolicy policy{backend};
    std::shared_ptr<GraphicObject> piece;
    std::uint64_t frame = 0;
};

TEST(CachePolicy, ATurnedPictureIsKeptPerAngleAndCopiedByWholePixels) {
    using Kind = CachePolicy::LeafPlan::Kind;
    Policy p;
    const CachePolicy::LeafPlan first = p.draw(turned(20, 2, 400.3, 200.6));
    ASSERT_EQ(first.kind, Kind::Make);
    EXPECT_EQ(first.transform, Projective()) << "made where it shows";

    const CachePolicy::LeafPlan again = p.draw(turned(20, 2, 400.3, 200.6));
    EXPECT_EQ(again.kind, Kind::Copy);
    EXPECT_EQ(again.picture, first.picture);
    EXPECT_EQ(again.transform, Projective());

    const CachePolicy::LeafPlan moved = p.draw(turned(20, 2, 437.3, 180.6));
    EXPECT_EQ(moved.picture, first.picture) << "moved by whole pixels: the same drawing";
    EXPECT_EQ(moved.x - first.x, 37);
    EXPECT_EQ(moved.y - first.y, -20);

    // The other way round, the same box and the same place within the pixel: another drawing.
    const CachePolicy::LeafPlan mirrored = p.draw(turned(-20, 2, 400.3, 200.6));
    EXPECT_NE(mirrored.picture, first.picture);
    const CachePolicy::LeafPlan near = p.draw(turned(20.001, 2, 400.3, 200.6));
    EXPECT_EQ(near.picture, first.picture) << "a hair's turn: the same drawing";
    const CachePolicy::LeafPlan next = p.draw(turned(21, 2, 400.3, 200.6));
    EXPECT_NE(next.picture, first.picture);
    EXPECT_NE(next.picture, mirrored.picture);
}

TEST(CachePolicy, LayersAndLeafDrawingsShareOneBudgetAndTheOldestDrawingsGiveWay) {
    using Kind = CachePolicy::LeafPlan::Kind;
    Policy p;
    // Upright drawings of 6 to 10 MB each, at sizes of their own (each held until it is made at
    // its size), until well over the budget.
    auto hold = [&](double scale) {
        bool made = false;
        for (int i = 0; i < 5; ++i) made |= p.draw(Projective::scaling(scale, scale)).kind == Kind::Make;
        return made;
    };
    for (int scale = 20; scale < 40; ++scale) {
        ASSERT_TRUE(hold(scale)) << "at scale " << scale;
        EXPECT_LE(p.policy.keptBytes(), CachePolicy::Budget) << "at scale " << scale;
    }
    EXPECT_EQ(p.draw(Projective::scaling(39, 39)).kind, Kind::Copy) << "the latest is kept";
    EXPECT_TRUE(hold(20)) << "the oldest gave way";

    // A layer of 64 MB in use: the drawings make room for it.
    p.policy.beginFrame(++p.frame, {0, 0, 1920, 1152}, {0, 0, 1920, 1152});
    CachePolicy::LayerPlan layer;
    layer.kind = CachePolicy::LayerPlan::Kind::Make;
    layer.picture = p.policy.newPicture();
    layer.rect = {0, 0, 4096, 4096};
    p.policy.madeLayer(*p.piece, layer, Projective(), false);
    p.policy.endFrame();
    EXPECT_GE(p.policy.keptBytes(), std::size_t{4096} * 4096 * 4) << "the layer in use stays";
    EXPECT_LE(p.policy.keptBytes(), CachePolicy::Budget);
}

TEST(CachePolicy, ATurnedShapeIsKeptAtItsAngleOnceTheAngleHolds) {
    using Kind = CachePolicy::LeafPlan::Kind;
    const auto shape = CachePolicy::LeafKind::Shape;
    Policy p;
    // Turning: one upright drawing, copied through the turn.
    PictureId upright = 0;
    for (int degrees = 10; degrees < 16; ++degrees) {
        const CachePolicy::LeafPlan plan = p.draw(turned(degrees, 2, 400.3, 200.6), shape);
        EXPECT_NE(plan.transform, Projective()) << degrees;
        if (plan.kind == Kind::Copy) {
            if (!upright) upright = plan.picture;
            EXPECT_EQ(plan.picture, upright) << degrees;
        }
    }
    // Held at one angle: made at that angle once, then copied by whole pixels.
    std::vector<CachePolicy::LeafPlan> held;
    for (int i = 0; i < 2 * static_cast<int>(CachePolicy::StableFrames) + 2; ++i)
        held.push_back(p.draw(turned(30, 2, 400.3, 200.6), shape));
    int made = 0;
    for (const auto& plan : held) made += plan.kind == Kind::Make;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(held.back().kind, Kind::Copy);
    EXPECT_EQ(held.back().transform, Projective());
    EXPECT_NE(held.back().picture, upright);
}

}  // namespace
}  // namespace tt

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/qimage_surface.h"
#include "platform/render/qimage_surface_factory.h"

namespace tt {
namespace {

int alphaOf(Argb c) { return static_cast<int>(c >> 24); }

VectorPath line(Point from, Point to, double thickness, bool round = true) {
    VectorPath p;
    p.segments.push_back({from, to});
    p.thickness = thickness;
    p.color = 0xFFFF0000;
    p.roundCapsAndJoins = round;
    return p;
}

// A surface starts with its fill everywhere and reads as transparent outside its area.
TEST(QImageSurface, StartsFilledAndIsTransparentOutside) {
    QImageSurface s(40, 30, 0xFF112233);
    EXPECT_EQ(s.width(), 40);
    EXPECT_EQ(s.height(), 30);
    EXPECT_EQ(s.pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(s.pixel(39, 29), 0xFF112233u);
    EXPECT_EQ(s.pixel(40, 0), 0u);
    EXPECT_EQ(s.pixel(-1, 5), 0u);
}

// Sizes that cannot be allocated give an empty surface on which every operation is a no-op.
TEST(QImageSurface, UnusableSizesGiveAnEmptySurface) {
    for (auto [w, h] : {std::pair{0, 10}, {10, -3}, {QImageSurface::MaxSide + 1, 10}}) {
        QImageSurface s(w, h, 0xFFFFFFFF);
        EXPECT_EQ(s.width(), 0);
        s.fill(0xFF000000);
        s.drawPath(line({0, 0}, {5, 5}, 3));
        s.drawSurface(QImageSurface(5, 5, 0xFFFFFFFF), BlendMode::Erase);
        EXPECT_EQ(s.pixel(0, 0), 0u);
    }
}

// A stroke covers its thickness around the segment; round caps reach half the thickness past the
// ends, flat caps stop at them.
TEST(QImageSurface, StrokesWithThicknessAndCaps) {
    QImageSurface round(100, 100, 0);
    round.drawPath(line({20, 50}, {80, 50}, 20));
    EXPECT_EQ(round.pixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(round.pixel(50, 41), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(round.pixel(50, 62)), 0);
    EXPECT_EQ(round.pixel(12, 50), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(round.pixel(8, 50)), 0);

    QImageSurface flat(100, 100, 0);
    flat.drawPath(line({20, 50}, {80, 50}, 20, false));
    EXPECT_EQ(flat.pixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(flat.pixel(17, 50)), 0);
}

// Consecutive segments form one stroke: a semi-transparent path is not darker where segments meet.
TEST(QImageSurface, JoinedSegmentsAreOneStroke) {
    QImageSurface s(100, 100, 0);
    VectorPath p = line({10, 50}, {50, 50}, 10);
    p.segments.push_back({{50, 50}, {50, 90}});
    p.color = 0x80FF0000;
    s.drawPath(p);
    EXPECT_EQ(alphaOf(s.pixel(30, 50)), alphaOf(s.pixel(50, 50)));
    EXPECT_NEAR(alphaOf(s.pixel(50, 50)), 0x80, 1);
}

// A path with coordinates that are not numbers draws its other segments and never crashes.
TEST(QImageSurface, SkipsSegmentsThatAreNotNumbers) {
    QImageSurface s(100, 100, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    VectorPath p = line({nan, 0}, {50, 50}, 10);
    p.segments.push_back({{10, 10}, {30, 10}});
    s.drawPath(p);
    EXPECT_EQ(s.pixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(s.pixel(50, 50)), 0);
    s.drawPath(line({0, 0}, {10, 10}, std::numeric_limits<double>::infinity()));
}

// Erase blending multiplies the destination's alpha by one minus the source's alpha; normal
// blending puts the source over the destination.
TEST(QImageSurface, BlendsOtherSurfaces) {
    struct Case {
        Argb source;
        BlendMode mode;
        Argb expected;
    };
    const Case cases[] = {
        {0x00000000, BlendMode::Erase, 0xFFFFFFFF},
        {0xFFFF0000, BlendMode::Erase, 0x00000000},
        {0x80FF0000, BlendMode::Erase, 0x7FFFFFFF},
        {0x00000000, BlendMode::Normal, 0xFFFFFFFF},
        {0xFFFF0000, BlendMode::Normal, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        QImageSurface dest(10, 10, 0xFFFFFFFF);
        const QImageSurface src(10, 10, c.source);
        const auto before = dest.revision();
        dest.drawSurface(src, c.mode);
        const Argb got = dest.pixel(5, 5);
        EXPECT_NEAR(alphaOf(got), alphaOf(c.expected), 1) << std::hex << c.source;
        if (alphaOf(c.expected) > 0) {
            EXPECT_EQ(got & 0xFFFFFF, c.expected & 0xFFFFFF) << std::hex << c.source;
        }
        EXPECT_GT(dest.revision(), before);
    }
}

// The erase step of the scratch-off game: a stroke drawn on a working surface wipes the same
// place out of an opaque surface and leaves the rest opaque.
TEST(QImageSurface, EraseLeavesAHoleWhereTheStrokeIs) {
    QImageSurface drawn(200, 200, 0);
    drawn.drawPath(line({20, 100}, {180, 100}, 50));
    QImageSurface erasable(200, 200, 0xFFFFFFFF);
    erasable.drawSurface(drawn, BlendMode::Erase);
    EXPECT_EQ(alphaOf(erasable.pixel(100, 100)), 0);
    EXPECT_EQ(alphaOf(erasable.pixel(100, 80)), 0);
    EXPECT_EQ(erasable.pixel(100, 40), 0xFFFFFFFFu);
    EXPECT_EQ(erasable.pixel(100, 160), 0xFFFFFFFFu);
}

// Surfaces keep stage units at any resolution: reads, strokes and blending between resolutions
// agree with a surface of one pixel per unit.
TEST(QImageSurface, ResolutionKeepsStageUnits) {
    QImageSurfaceFactory factory;
    factory.setResolution(2.5);
    auto hi = factory.create(100, 80, 0xFFFFFFFF);
    ASSERT_EQ(hi->width(), 100);
    EXPECT_EQ(static_cast<QImageSurface&>(*hi).image().width(), 250);

    QImageSurface lo(100, 80, 0);
    lo.drawPath(line({10, 40}, {90, 40}, 20));
    hi->drawSurface(lo, BlendMode::Erase);
    EXPECT_EQ(alphaOf(hi->pixel(50, 40)), 0);
    EXPECT_EQ(hi->pixel(50, 10), 0xFFFFFFFFu);

    hi->drawPath(line({10, 10}, {90, 10}, 4));
    EXPECT_EQ(hi->pixel(50, 10), 0xFFFF0000u);
    EXPECT_EQ(hi->pixel(50, 14), 0xFFFFFFFFu);

    factory.setResolution(std::nan(""));
    EXPECT_EQ(factory.resolution(), 1.0);
}

// Filling and blending within a rectangle change exactly the pixels that the rectangle touches,
// and those just as the whole-surface operation would; at any resolution, and for rectangles
// reaching past the surface or not numbers at all.
TEST(QImageSurface, RectangleOperationsChangeOnlyTheirPixels) {
    for (double resolution : {1.0, 2.5}) {
        QImageSurfaceFactory factory;
        factory.setResolution(resolution);
        auto drawn = factory.create(100, 100, 0);
        drawn->drawPath(line({10, 50}, {90, 50}, 30));
        auto whole = factory.create(100, 100, 0xFFFFFFFF);
        whole->drawSurface(*drawn, BlendMode::Erase);
        auto part = factory.create(100, 100, 0xFF000000);
        const Rect area{20.5, 30, 40, 41};
        part->fillRect(area, 0xFFFFFFFF);
        part->drawSurfaceIn(*drawn, BlendMode::Erase, area);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= 20 && x < 61 && y >= 30 && y < 71;
                ASSERT_EQ(part->pixel(x, y), inside ? whole->pixel(x, y) : 0xFF000000u)
                    << x << "," << y << " at " << resolution;
            }
        const auto before = part->revision();
        part->fillRect({-50, -50, 500, 10}, 0xFF00FF00);
        part->fillRect({std::nan(""), 0, 10, 10}, 0xFF00FF00);
        part->drawSurfaceIn(*drawn, BlendMode::Normal, {0, 0, -5, 5});
        EXPECT_EQ(part->pixel(0, 0), 0xFF000000u);
        EXPECT_GE(part->revision(), before);
    }
}

}  // namespace
}  // namespace tt

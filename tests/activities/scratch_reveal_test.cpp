// The scratch-off game draws each move's segment alone, and the mask of the cover that it leaves is
// the one that drawing the whole path since the last clear gives, pixel for pixel up to how the
// anti-aliased edge pixels are shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "activities/scratch_reveal.h"
#include "platform/display/bitmap.h"
#include "platform/display/family.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/qimage_surface_factory.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

const char* const Book = R"(
root: Book
symbols:
  - name: Book
    frames: 2
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFCC00"}}
      - {name: mask1, symbol: Cover}
      - {name: aaaaa, symbol: Show}
  - name: Cover
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#C0C0C0"}}
  - name: Show
    frames: 3
)";

// A press, a run of moves as a finger makes them (short steps that turn gently, now and then a
// long fast one), a release.
std::vector<Point> fingerStroke(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Point> points{{40 + 720 * unit(rng), 40 + 400 * unit(rng)}};
    double heading = 6.283 * unit(rng);
    const int moves = 20 + static_cast<int>(60 * unit(rng));
    for (int i = 0; i < moves; ++i) {
        heading += (unit(rng) - 0.5) * 1.6;
        const double step = unit(rng) < 0.1 ? 40 + 80 * unit(rng) : 2 + 14 * unit(rng);
        Point p = points.back();
        p.x = std::clamp(p.x + step * std::cos(heading), 0.0, 799.0);
        p.y = std::clamp(p.y + step * std::sin(heading), 0.0, 479.0);
        points.push_back(p);
    }
    return points;
}

// How far one surface's alpha is from another's: per pixel, and per pixel against the range of
// the other's 3 x 3 neighbourhood (what an edge moved by less than a pixel can change).
struct Difference {
    int worst = 0;           // largest alpha difference of a pixel
    int worstMoved = 0;      // largest distance of a pixel's alpha from its neighbourhood's range
    long edgePixels = 0;     // pixels of the reference that are partly transparent
    long over16 = 0;         // pixels that differ by more than 16
    double meanOnEdges = 0;  // mean difference over the pixels that either surface has partly transparent
};

Difference compare(const QImageSurface& got, const QImageSurface& want) {
    const QImage& a = got.image();
    const QImage& b = want.image();
    Difference d;
    long partly = 0, sum = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const int mine = qAlpha(a.pixel(x, y));
            const int theirs = qAlpha(b.pixel(x, y));
            int lo = 255, hi = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int v = qAlpha(
                        b.pixel(std::clamp(x + dx, 0, b.width() - 1), std::clamp(y + dy, 0, b.height() - 1)));
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            d.worst = std::max(d.worst, std::abs(mine - theirs));
            const int moved = mine < lo ? lo - mine : mine > hi ? mine - hi : 0;
            d.worstMoved = std::max(d.worstMoved, moved);
            if (theirs > 0 && theirs < 255) ++d.edgePixels;
            if (std::abs(mine - theirs) > 16) ++d.over16;
            if ((mine > 0 && mine < 255) || (theirs > 0 && theirs < 255)) {
                ++partly;
                sum += std::abs(mine - theirs);
            }
        }
    }
    d.meanOnEdges = partly > 0 ? static_cast<double>(sum) / static_cast<double>(partly) : 0;
    return d;
}

class ScratchStrokes : public ::testing::TestWithParam<double> {};

TEST_P(ScratchStrokes, IncrementalMaskEqualsTheWholePathRedrawn) {
    BehaviourRegistry registry;
    registerBehaviour<ScratchReveal>(registry, "Book");
    auto h = StageHarness::fromText(Book, registry);
    QImageSurfaceFactory surfaces;
    surfaces.setResolution(GetParam());
    h->fakes.services.surfaces = &surfaces;
    auto* game = h->root().behaviourAs<ScratchReveal>();
    ASSERT_NE(game, nullptr);
    game->setUpPage(1);

    const Bitmap* erasable = nullptr;
    for (const auto& c : h->root().children())
        if (c->type() == DisplayObject::Type::Bitmap) erasable = static_cast<const Bitmap*>(c.get());
    ASSERT_NE(erasable, nullptr);
    const auto* got = dynamic_cast<const QImageSurface*>(erasable->surface().get());
    ASSERT_NE(got, nullptr);

    // The whole-path method, on surfaces of the same kind.
    VectorPath path;
    path.thickness = 50;
    path.color = ScratchReveal::EraserColour;
    auto drawn = surfaces.create(800, 800, ScratchReveal::Clear);
    auto want = surfaces.create(800, 800, ScratchReveal::Opaque);

    std::mt19937 rng(20261224);
    for (int stroke = 0; stroke < 18; ++stroke) {
        if (stroke == 6) {  // a clear, as a page turn makes: the path starts again
            game->reset();
            path.segments.clear();
        }
        const std::vector<Point> points = fingerStroke(rng);
        h->stage.pointerPress(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            h->stage.pointerMove(points[i]);
            if (points[i].x != points[i - 1].x || points[i].y != points[i - 1].y)
                path.segments.push_back({points[i - 1], points[i]});
        }
        h->stage.pointerRelease(points.back());
    }
    drawn->drawPath(path);
    want->drawSurface(*drawn, BlendMode::Erase);

    const Difference d = compare(*got, static_cast<const QImageSurface&>(*want));
    SCOPED_TRACE(::testing::Message()
                 << "worst " << d.worst << ", moved " << d.worstMoved << ", edge pixels " << d.edgePixels
                 << ", over 16: " << d.over16 << ", mean on edges " << d.meanOnEdges);
    EXPECT_GT(d.edgePixels, 1000) << "the strokes drew nothing";
    // A segment drawn alone shares its edge pixels with its neighbours differently from one
    // stroke of the whole path (well under half a pixel's coverage), so edge pixels differ a
    // little; a missing or misplaced piece of stroke differs by all 255.
    EXPECT_LT(d.worst, 128);
    EXPECT_LE(d.worstMoved, 64);
    EXPECT_LE(d.meanOnEdges, 14);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScratchStrokes, ::testing::Values(1.0, 2.5));

}  // namespace
}  // namespace tt

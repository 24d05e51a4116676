// The scratch-off game draws each move's segment alone, and the mask of the cover that it leaves is
// the one that drawing the whole path since the last clear gives, pixel for pixel up to how the
// anti-aliased edge pixels are shared. Its rub is heard in grains that follow the finger's travel
// over the cover and stop when the finger stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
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

// A page whose cover lies inside the stage's margins, and a second frame without it (another
// screen, after the book was left).
const char* const PageAndElsewhere = R"(
root: Book
symbols:
  - name: Book
    frames: 2
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#FFCC00"}}
      - {name: mask1, symbol: Cover, x: 100, y: 80, frames: [1, 1]}
      - {name: aaaaa, symbol: Show}
  - name: Cover
    layers:
      - {shape: {rect: [0, 0, 600, 320], fill: "#C0C0C0"}}
  - name: Show
    frames: 3
)";

// Points from `from`, `count` steps of (dx, dy) each.
std::vector<Point> steps(Point from, int count, double dx, double dy) {
    std::vector<Point> out{from};
    for (int i = 0; i < count; ++i) out.push_back({out.back().x + dx, out.back().y + dy});
    return out;
}

TEST(ScratchRub, GrainsFollowTheFingersTravelOverTheCoverAndStopWhenItStops) {
    using Game = ScratchReveal;
    const std::string a = Game::Grains[0], b = Game::Grains[1];
    struct Case {
        const char* what;
        std::function<void(Game&, test::StageHarness&)> before;  // what happens before the stroke
        std::vector<Point> stroke;                               // the press, then the moves
        std::vector<std::string> heard;
    };
    auto none = [](Game&, test::StageHarness&) {};
    // 160 units in steps of 4: the first grain after 8 units, then one every 48.
    const std::vector<Point> slow = steps({200, 200}, 40, 4, 0);
    // The same 192 units in 8 quick steps of 24, or in 48 slow ones: as many grains.
    const std::vector<Point> quick = steps({200, 200}, 8, 24, 0);
    std::vector<Point> held = slow;  // the slow rub, then a finger held still
    for (int i = 0; i < 20; ++i) held.push_back(held.back());
    const Case cases[] = {
        {"a finger held still", none, steps({300, 300}, 10, 0, 0), {}},
        {"a slow rub", none, slow, {a, b, a, b}},
        {"the slow rub, then held still: the grains stop with it", none, held, {a, b, a, b}},
        {"192 units in quick steps", none, quick, {a, b, a, b}},
        {"192 units in slow steps", none, steps({200, 200}, 48, 4, 0), {a, b, a, b}},
        {"one long jump starts one grain", none, {{150, 150}, {650, 350}, {655, 350}}, {a}},
        {"a rub in the margin, off the cover", none, steps({20, 20}, 40, 4, 0), {}},
        {"a rub once the cover is revealed",
         [](Game& g, test::StageHarness&) { g.fl_MouseClickHandler(); },
         slow,
         {}},
        {"a rub on another screen, after the book",
         [](Game&, test::StageHarness& h) { h.root().showFrame(2); },
         slow,
         {}},
    };
    for (const Case& c : cases) {
        BehaviourRegistry registry;
        registerBehaviour<ScratchReveal>(registry, "Book");
        auto h = StageHarness::fromText(PageAndElsewhere, registry);
        auto* game = h->root().behaviourAs<ScratchReveal>();
        ASSERT_NE(game, nullptr);
        game->setUpPage(1);
        c.before(*game, *h);
        h->fakes.sound.events.clear();
        h->stage.pointerPress(c.stroke.front());
        for (std::size_t i = 1; i < c.stroke.size(); ++i) h->stage.pointerMove(c.stroke[i]);
        h->stage.pointerRelease(c.stroke.back());
        // Nothing more after the finger is lifted: moves of a mouse with no button down, and time.
        for (const Point& p : steps(c.stroke.back(), 20, -6, 0)) h->stage.pointerMove(p);
        h->tick(24);
        EXPECT_EQ(h->fakes.sound.events, c.heard) << c.what;
    }
}

TEST(ScratchRub, AFingerThatLeavesTheStageIsHeardAgainOnlyOnceItRubsAgain) {
    BehaviourRegistry registry;
    registerBehaviour<ScratchReveal>(registry, "Book");
    auto h = StageHarness::fromText(PageAndElsewhere, registry);
    h->root().behaviourAs<ScratchReveal>()->setUpPage(1);
    h->fakes.sound.events.clear();
    h->stage.pointerPress({200, 200});
    h->stage.pointerMove({210, 200});  // 10 units: the first grain
    h->stage.pointerLeave();
    h->stage.pointerMove({600, 200});  // outside: nothing drawn, nothing heard
    h->stage.pointerEnter({600, 200});
    EXPECT_EQ(h->fakes.sound.events.size(), 1u);
    h->stage.pointerMove({630, 200});  // 30 units back on the cover: not yet
    EXPECT_EQ(h->fakes.sound.events.size(), 1u);
    h->stage.pointerMove({650, 200});  // 50 units since the grain
    EXPECT_EQ(h->fakes.sound.events,
              (std::vector<std::string>{ScratchReveal::Grains[0], ScratchReveal::Grains[1]}));
}

}  // namespace
}  // namespace tt

// Rectangles to draw again are joined where that costs few pixels, and kept apart where they lie
// far from one another, never more than asked for and never leaving a pixel out.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/render/pixel_rect.h"

namespace tt {
namespace {

// One call of mergedRects with its result. `most` caps how many rectangles come back; `slack` is
// how many pixels a join may add that neither rectangle covered.
struct Case {
    const char* name;
    std::vector<PixelRect> rects;
    std::size_t most;
    std::int64_t slack;
    std::vector<PixelRect> expected;
};

// Overlap counts once in the cost of a join: two 10 x 10 squares offset by 5 cover 175 pixels and
// their 15 x 15 box 225, so joining adds 50, accepted at slack 50 and refused at 49. The cap
// outranks the slack: with `most` 2, the nearest two of three join although that adds 100 pixels
// at slack 0. A cap of 0 acts as 1.
const Case kCases[] = {
    {"OverlappingOnesWithinTheSlack", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 8, 50, {{0, 0, 15, 15}}},
    {"OverlappingOnesBeyondTheSlack",
     {{0, 0, 10, 10}, {5, 5, 10, 10}},
     8,
     49,
     {{0, 0, 10, 10}, {5, 5, 10, 10}}},
    {"OneInsideAnotherIsTakenIn", {{0, 0, 100, 100}, {10, 10, 5, 5}}, 8, 0, {{0, 0, 100, 100}}},
    {"SideBySideBandsBecomeOne", {{0, 0, 50, 10}, {0, 10, 50, 10}}, 8, 0, {{0, 0, 50, 20}}},
    {"NearOnesWithinTheSlack", {{0, 0, 10, 10}, {12, 0, 10, 10}}, 8, 20, {{0, 0, 22, 10}}},
    {"NearOnesBeyondTheSlack", {{0, 0, 10, 10}, {12, 0, 10, 10}}, 8, 19, {{0, 0, 10, 10}, {12, 0, 10, 10}}},
    {"FarApartStayApart",
     {{0, 0, 10, 10}, {500, 300, 10, 10}},
     8,
     1000,
     {{0, 0, 10, 10}, {500, 300, 10, 10}}},
    {"TooManyJoinTheClosestFirst",
     {{0, 0, 10, 10}, {20, 0, 10, 10}, {500, 0, 10, 10}},
     2,
     0,
     {{0, 0, 30, 10}, {500, 0, 10, 10}}},
    {"EmptyOnesAreDropped", {{0, 0, 0, 10}, {3, 3, 4, 4}}, 8, 0, {{3, 3, 4, 4}}},
    {"AtLeastOne", {{0, 0, 10, 10}, {500, 0, 10, 10}}, 0, 0, {{0, 0, 510, 10}}},
};

class MergedRects : public ::testing::TestWithParam<Case> {};

TEST_P(MergedRects, JoinsWhatIsCloseAndCoversEveryPixel) {
    const Case& c = GetParam();
    const std::vector<PixelRect> out = mergedRects(c.rects, c.most, c.slack);
    EXPECT_EQ(out, c.expected);
    for (const PixelRect& r : c.rects) {
        // Takes the best single overlap, not a sum, so a rectangle split between two results
        // fails. Starting at 0 lets a dropped empty rectangle pass.
        std::int64_t covered = 0;
        for (const PixelRect& o : out) covered = std::max(covered, r.intersected(o).pixels());
        EXPECT_EQ(covered, r.pixels()) << "a rectangle given lies inside one of those returned";
    }
}

// Case names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MergedRects, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tt

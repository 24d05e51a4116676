#include <gtest/gtest.h>

#include "platform/render/svg_path.h"

namespace tt {
namespace {

// Path data is read in all its forms: absolute and relative commands, implicit repeats, compact
// numbers and arc flags; the resulting outline is checked by its bounds and by points inside it.
TEST(SvgPath, ReadsEveryCommand) {
    struct Case {
        const char* data;
        QRectF bounds;
        QPointF inside;
    };
    const Case cases[] = {
        {"M 0 0 L 10 0 L 10 10 Z", {0, 0, 10, 10}, {8, 2}},
        {"M0,0 10,0 10,10 0,10z", {0, 0, 10, 10}, {5, 5}},
        {"m10 10 h20 v20 h-20 z", {10, 10, 20, 20}, {20, 20}},
        {"M0 0H10V10H0Z", {0, 0, 10, 10}, {1, 9}},
        {"M-5-5l10 0 0 10-10 0z", {-5, -5, 10, 10}, {0, 0}},
        {"M0 0 Q 10 20 20 0 Z", {0, 0, 20, 10}, {10, 5}},
        {"M0 0 Q 10 20 20 0 T 40 0 Z", {0, -10, 40, 20}, {30, -3}},
        {"M0 10 C 0 0 20 0 20 10 S 40 20 40 10 Z", {0, 2.5, 40, 15}, {10, 5}},
        {"M0 10 A 10 10 0 0 1 20 10 Z", {0, 0, 20, 10}, {10, 5}},
        {"M0 10a10 10 0 1120 0z", {0, 0, 20, 10}, {10, 5}},
        {"M 0 0 L 1e1 0 L 10 .5e1 Z", {0, 0, 10, 5}, {8, 1}},
    };
    for (const auto& c : cases) {
        std::string error;
        const QPainterPath p = parseSvgPath(c.data, &error);
        EXPECT_EQ(error, "") << c.data;
        const QRectF b = p.boundingRect();
        EXPECT_NEAR(b.x(), c.bounds.x(), 0.05) << c.data;
        EXPECT_NEAR(b.y(), c.bounds.y(), 0.05) << c.data;
        EXPECT_NEAR(b.width(), c.bounds.width(), 0.05) << c.data;
        EXPECT_NEAR(b.height(), c.bounds.height(), 0.05) << c.data;
        EXPECT_TRUE(p.contains(c.inside)) << c.data;
    }
}

// A half-circle arc passes through its far point, with the sweep flag choosing the side.
TEST(SvgPath, ArcsFollowTheirCircle) {
    const QPainterPath down = parseSvgPath("M 0 0 A 10 10 0 0 0 20 0");
    const QPainterPath up = parseSvgPath("M 0 0 A 10 10 0 0 1 20 0");
    EXPECT_NEAR(down.pointAtPercent(0.5).y(), 10, 0.05);
    EXPECT_NEAR(up.pointAtPercent(0.5).y(), -10, 0.05);
    EXPECT_NEAR(up.pointAtPercent(0.5).x(), 10, 0.05);
    // Radii too small for the chord grow to fit it.
    EXPECT_NEAR(parseSvgPath("M 0 0 A 1 1 0 0 1 20 0").pointAtPercent(0.5).y(), -10, 0.05);
}

// Broken data keeps what came before the fault and names it; it never throws or crashes.
TEST(SvgPath, StopsAtTheFirstError) {
    const char* broken[] = {"10 10 L 20 20", "M 0 0 L 10", "M 0 0 L 10 0 X 5 5", "M 0 0 A 5 5 0 2 1 10 10",
                            "M 0 0 Z 5 5", "M 0 0 L nan 3", "M 0 0 L 1e999 3"};
    for (const char* data : broken) {
        std::string error;
        parseSvgPath(data, &error);
        EXPECT_NE(error, "") << data;
    }
    std::string error;
    const QPainterPath p = parseSvgPath("M 0 0 L 10 0 L 10 10 Q", &error);
    EXPECT_NE(error, "");
    EXPECT_EQ(p.elementCount(), 3);
    EXPECT_TRUE(parseSvgPath("").isEmpty());
}

}  // namespace
}  // namespace tt

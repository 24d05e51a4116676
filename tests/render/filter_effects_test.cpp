#include <gtest/gtest.h>

#include <QPainter>

#include "platform/render/alpha_map.h"
#include "platform/render/colour_pixels.h"
#include "platform/render/filter_effects.h"

namespace tt {
namespace {

// A 100 x 100 layer with an opaque grey 40 x 40 square in the middle.
QImage squareLayer() {
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter(&img).fillRect(30, 30, 40, 40, QColor(128, 128, 128));
    return img;
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

// A box blur spreads a value evenly over its window and keeps the total away from the edges.
TEST(AlphaMap, BoxBlurSpreadsAndKeepsTheTotal) {
    AlphaMap m(21, 21);
    m(10, 10) = 1;
    AlphaMap one = m;
    one.boxBlur(3, 3, 1);
    EXPECT_NEAR(one(9, 9), 1.0 / 9, 1e-6);
    EXPECT_NEAR(one(11, 10), 1.0 / 9, 1e-6);
    EXPECT_EQ(one(12, 10), 0);
    for (int passes : {1, 2, 3}) {
        AlphaMap b = m;
        b.boxBlur(4, 6, passes);
        double total = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x) total += b(x, y);
        EXPECT_NEAR(total, 1, 1e-5) << passes;
    }
    AlphaMap s = m.shifted(2.4, -3.6);
    EXPECT_EQ(s(12, 6), 1);
    EXPECT_EQ(m.shifted(-30, 0, 0.5f)(20, 20), 0.5f);
}

// An outer drop shadow at 45 degrees falls below and to the right of the object and leaves the
// object drawn over it; the options take the object away or keep the shadow off it.
TEST(FilterEffects, DropShadowFallsAtItsAngle) {
    DropShadowFilter f;
    f.color = 0xFF000000;
    f.distance = 10;
    f.angle = 45;
    f.blurX = f.blurY = 2;
    f.quality = 1;
    const QImage layer = squareLayer();
    const QImage out = applyFilter(layer, f, 1);
    EXPECT_EQ(out.pixel(50, 50), layer.pixel(50, 50));  // object on top
    EXPECT_GT(alphaAt(out, 75, 75), 200);                // shadow down-right
    EXPECT_EQ(alphaAt(out, 25, 25), 0);                  // nothing up-left
    EXPECT_EQ(qRed(out.pixel(75, 75)), 0);

    f.hideObject = true;
    EXPECT_GT(qAlpha(applyFilter(layer, f, 1).pixel(50, 50)), 200);
    EXPECT_EQ(qRed(applyFilter(layer, f, 1).pixel(50, 50)), 0);

    f.hideObject = false;
    f.knockout = true;
    const QImage knocked = applyFilter(layer, f, 1);
    EXPECT_EQ(alphaAt(knocked, 50, 50), 0);
    EXPECT_GT(alphaAt(knocked, 75, 75), 200);

    // Twice the device scale: the shadow keeps its stage distance.
    f.knockout = false;
    QImage big(200, 200, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter(&big).fillRect(60, 60, 80, 80, Qt::gray);
    const QImage bigOut = applyFilter(big, f, 2);
    EXPECT_GT(alphaAt(bigOut, 150, 150), 200);
    EXPECT_EQ(alphaAt(bigOut, 50, 50), 0);
}

// Strength scales the shadow's opacity; an inner shadow stays within the object's outline.
TEST(FilterEffects, StrengthAndInnerShadow) {
    DropShadowFilter f;
    f.distance = 10;
    f.blurX = f.blurY = 1;
    f.strength = 0.25;
    const QImage out = applyFilter(squareLayer(), f, 1);
    EXPECT_NEAR(alphaAt(out, 75, 75), 64, 2);

    f.strength = 1;
    f.inner = true;
    const QImage inner = applyFilter(squareLayer(), f, 1);
    EXPECT_EQ(alphaAt(inner, 75, 75), 0);
    EXPECT_EQ(alphaAt(inner, 50, 50), 255);
    EXPECT_LT(qRed(inner.pixel(33, 33)), 20);   // the shadow inside the top-left edges
    EXPECT_EQ(qRed(inner.pixel(60, 60)), 128);  // the middle is untouched
}

// An inner bevel lights the edges that face the light (top left at 45 degrees) and shades the
// others, and keeps the object's outline.
TEST(FilterEffects, InnerBevelLightsAndShades) {
    BevelFilter f;
    f.angle = 45;
    f.distance = 4;
    f.blurX = f.blurY = 6;
    f.quality = 2;
    f.strength = 1.5;
    const QImage layer = squareLayer();
    const QImage out = applyFilter(layer, f, 1);
    EXPECT_GT(qRed(out.pixel(32, 32)), 200);  // highlight
    EXPECT_LT(qRed(out.pixel(67, 67)), 60);   // shadow
    EXPECT_EQ(qRed(out.pixel(50, 50)), 128);  // flat middle
    for (auto [x, y] : {std::pair{29, 50}, {50, 29}, {70, 50}, {50, 70}, {10, 10}}) {
        EXPECT_EQ(alphaAt(out, x, y), alphaAt(layer, x, y)) << x << "," << y;
    }
    EXPECT_EQ(alphaAt(out, 31, 50), 255);

    f.knockout = true;
    const QImage knocked = applyFilter(layer, f, 1);
    EXPECT_LT(alphaAt(knocked, 50, 50), 10);
    EXPECT_GT(alphaAt(knocked, 32, 32), 150);
}

// Every filter fits in the margin it asks for.
TEST(FilterEffects, MarginHoldsBlurAndDistance) {
    BevelFilter b;
    b.blurX = 25;
    b.blurY = 25;
    b.distance = 5;
    b.quality = 3;
    DropShadowFilter d;
    d.blurX = 10;
    d.distance = 5;
    d.quality = 3;
    EXPECT_GE(filterMargin({b, d}, 1), 25 / 2.0 * 3 + 5 + 10 / 2.0 * 3 + 5);
    EXPECT_GE(filterMargin({d}, 2.4), (10 / 2.0 * 3 + 5) * 2.4);
    EXPECT_GE(filterMargin({}, 1), 0);
}

// Colour transforms act on drawn pixels only: a tint takes the colour and keeps alpha, a general
// transform scales and offsets each channel, empty pixels stay empty.
TEST(ColourPixels, TintAndGeneralTransforms) {
    struct Case {
        ColorTransform ct;
        QRgb in;   // not premultiplied
        QRgb out;  // not premultiplied
    };
    const ColorTransform tint{0, 0, 0, 1, 0xFF, 0x58, 0xAA, 0};
    const Case cases[] = {
        {tint, qRgba(10, 20, 30, 255), qRgba(0xFF, 0x58, 0xAA, 255)},
        {tint, qRgba(10, 20, 30, 128), qRgba(0xFF, 0x58, 0xAA, 128)},
        {tint, qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
        {{0.5, 1, 2, 1, 0, 10, 0, 0}, qRgba(200, 100, 100, 255), qRgba(100, 110, 200, 255)},
        {{1, 1, 1, 0.5, 0, 0, 0, 0}, qRgba(200, 100, 50, 255), qRgba(200, 100, 50, 128)},
        {{1, 1, 1, 1, 0, 0, 0, 100}, qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
        {{1, 1, 1, 1, 300, -300, 0, 0}, qRgba(5, 5, 5, 255), qRgba(255, 0, 5, 255)},
    };
    for (const auto& c : cases) {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        img.fill(qPremultiply(c.in));
        applyColorTransform(img, c.ct);
        const QRgb got = qUnpremultiply(img.pixel(1, 1));
        EXPECT_EQ(qAlpha(got), qAlpha(c.out)) << std::hex << c.in;
        if (qAlpha(c.out) == 255) {
            EXPECT_EQ(got, c.out) << std::hex << c.in;
        } else if (qAlpha(c.out) > 0) {
            EXPECT_NEAR(qRed(got), qRed(c.out), 2);
            EXPECT_NEAR(qGreen(got), qGreen(c.out), 2);
            EXPECT_NEAR(qBlue(got), qBlue(c.out), 2);
        }
    }
}

}  // namespace
}  // namespace tt

namespace tt {
namespace {

// The quick blur of wide windows matches the exact box blur closely, edges and middle alike.
TEST(AlphaMap, QuickBlurMatchesTheBoxBlur) {
    for (double width : {12.0, 20.0, 40.0, 61.0}) {
        AlphaMap exact(300, 200);
        for (int y = 60; y < 140; ++y)
            for (int x = 50; x < 250; ++x) exact(x, y) = 1;
        AlphaMap quick = exact;
        exact.boxBlur(width, width, 3);
        quick.blur(width, width, 3);
        float worst = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) worst = std::max(worst, std::abs(exact(x, y) - quick(x, y)));
        EXPECT_LT(worst, 0.05f) << width;
    }
}

}  // namespace
}  // namespace tt

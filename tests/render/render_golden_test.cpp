#include <gtest/gtest.h>

#include <cmath>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

#include "golden.h"
#include "platform/display/behaviour.h"
#include "platform/display/bitmap.h"
#include "platform/display/text_field.h"
#include "platform/render/pose_projection.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/renderer.h"
#include "platform/render/text_painter.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

// A stage made from inline content, with a renderer that finds the build's fonts.
struct Scene {
    explicit Scene(const std::string& yaml) : harness(StageHarness::fromText(yaml, registry)) {}

    QImage draw(double scale = 1) { return renderer.renderImage(harness->stage, scale); }
    DisplayObject& find(const std::string& path) {
        DisplayObject* o = harness->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    Renderer renderer{test::assetDir()};
};

QRgb at(const QImage& img, double x, double y) {
    return img.pixel(static_cast<int>(x), static_cast<int>(y)) | 0xFF000000u;
}

void expectColour(const QImage& img, double x, double y, QRgb want, int tolerance = 3) {
    const QRgb got = img.pixel(static_cast<int>(x), static_cast<int>(y));
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << "at " << x << "," << y;
}

// A full tint turns every drawn pixel of a clip, its stroke included, into one colour and keeps
// each pixel's alpha; a general transform scales and offsets channels; nested transforms apply
// the inner one first.
TEST(RenderGolden, Tint) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: plain, symbol: Flower, x: 110, y: 110}
      - name: tinted
        symbol: Flower
        x: 330
        y: 110
        colorTransform: {rm: 0, gm: 0, bm: 0, am: 1, ro: 255, go: 88, bo: 170, ao: 0}
      - name: shaded
        symbol: Flower
        x: 550
        y: 110
        colorTransform: {rm: 0.5, gm: 0.5, bm: 0.5, am: 1, ro: 0, go: 100, bo: 0, ao: 0}
      - {name: byCode, symbol: Flower, x: 110, y: 330}
      - {name: nested, symbol: Pot, x: 330, y: 330}
  - name: Flower
    layers:
      - {shape: {ellipse: [-90, -90, 180, 180], fill: "#FFCC00", stroke: {width: 10, color: "#000000"}}}
      - {shape: {rect: [-40, -40, 80, 80], fill: "#800000FF"}}
  - name: Pot
    layers:
      - name: inner
        symbol: Flower
        colorTransform: {rm: 0, gm: 0, bm: 0, am: 1, ro: 0, go: 0, bo: 255, ao: 0}
)");
    s.find("byCode").setColorTransform(ColorTransform::tint(0x00AA84));
    s.find("nested").setColorTransform({0.5, 0.5, 0.5, 1, 0, 0, 0, 0});
    const QImage img = s.draw();

    expectColour(img, 110 + 60, 110, qRgb(0xFF, 0xCC, 0x00));  // plain fill
    expectColour(img, 330 + 60, 110, qRgb(0xFF, 0x58, 0xAA));  // tinted fill
    expectColour(img, 330 + 93, 110, qRgb(0xFF, 0x58, 0xAA));  // tinted stroke
    // The half-transparent square keeps its alpha: the tint colour half over the tint colour.
    expectColour(img, 330, 110, qRgb(0xFF, 0x58, 0xAA));
    expectColour(img, 550 + 60, 110, qRgb(0x80, 0xCC, 0x00));  // 0.5 * FF, 0.5 * CC + 100, 0
    expectColour(img, 110 + 60, 330, qRgb(0x00, 0xAA, 0x84));  // tint given by code
    expectColour(img, 330 + 60, 330, qRgb(0x00, 0x00, 0x80));  // blue tint, then halved
    expectColour(img, 700, 400, qRgb(0xFF, 0xFF, 0xFF));        // nothing coloured outside
    test::expectGolden(img, "tint");
}

// The scratch-off step: a stroke rendered into a working surface is erased out of an opaque
// surface, which masks a cached cover; the picture under the cover shows only along the stroke,
// and the mask surface itself is never drawn.
TEST(RenderGolden, EraseBlendingIntoAMaskOverACover) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - name: picture
        shape: {rect: [0, 0, 800, 480], fill: {linear: {from: [0, 0], to: [800, 0], stops: [[0, "#2E86DE"], [1, "#10AC84"]]}}}
      - {name: cover, symbol: Cover, cache: true}
  - name: Cover
    layers:
      - {shape: {rect: [100, 60, 600, 360], fill: "#A0A0A0"}}
      - {shape: {ellipse: [300, 140, 200, 200], fill: "#D0D0D0"}}
)");
    auto erasable = std::make_shared<QImageSurface>(800, 800, 0xFFFFFFFF);
    auto bitmap = std::make_shared<Bitmap>(erasable);
    Root& root = s.harness->root();
    root.addChild(bitmap);
    bitmap->setCached(true);
    DisplayObject& cover = s.find("cover");
    cover.setMask(bitmap);

    QImageSurface drawn(800, 800, 0);
    VectorPath path;
    path.thickness = 50;
    path.color = 0xFFFF0000;
    path.segments = {{{150, 120}, {400, 240}}, {{400, 240}, {650, 120}}, {{650, 120}, {650, 380}}};
    drawn.drawPath(path);
    erasable->fill(0xFFFFFFFF);
    erasable->drawSurface(drawn, BlendMode::Erase);

    const QImage img = s.draw();
    const QRgb under = qRgb(0x2E, 0x86, 0xDE);
    const QRgb beneathLine = at(img, 400, 240);
    EXPECT_LT(qRed(beneathLine), 0x80);  // the picture shows on the stroke
    EXPECT_GT(qBlue(beneathLine), 0xB0);
    expectColour(img, 200, 400, qRgb(0xA0, 0xA0, 0xA0));  // cover off the stroke
    expectColour(img, 400, 200, qRgb(0xD0, 0xD0, 0xD0));
    expectColour(img, 50, 30, under, 12);                  // outside the cover
    EXPECT_NE(at(img, 650, 300), qRgb(0xA0, 0xA0, 0xA0));  // the last segment too
    test::expectGolden(img, "erase_mask");
}

// The first 3D pose of the instruments section with its bevel and drop shadow, and the second
// with its shadow, as the root's perspective shows them.
TEST(RenderGolden, PoseWithFilters) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {shape: {rect: [0, 0, 800, 480], fill: "#F4EBD0"}}
      - name: __id1_
        symbol: Card
        pose: [0.926041, 0, 0, 0, 0, 0.723625, -0.516852, 0, 0, 0.581221, 0.813746, 0, 398.850006, 216.822418, 4.126672, 1]
        filters:
          - {dropShadow: {color: "#000000", alpha: 1, angle: 45, blurX: 5, blurY: 5, distance: 5, strength: 0.5, quality: 3}}
      - name: __id0_
        symbol: Card
        pose: [0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0, 402.950012, 220.362213, 1.598352, 1]
        filters:
          - {bevel: {angle: 45, blurX: 25, blurY: 25, distance: 5, highlight: "#FFFFFF", highlightAlpha: 1,
                     shadow: "#000000", shadowAlpha: 1, strength: 1.5, quality: 3, inner: true}}
          - {dropShadow: {color: "#000000", alpha: 1, angle: 45, blurX: 10, blurY: 10, distance: 5, strength: 0.25, quality: 3}}
  - name: Card
    layers:
      - shape:
          roundRect: [-160, -110, 320, 220]
          radius: 24
          fill: {radial: {centre: [-40, -40], radius: 260, stops: [[0, "#FF9F43"], [1, "#EE5253"]]}}
      - {svg: {file: )" + test::renderFixture("guitar.svg") + R"(, box: [-80, -90, 160, 160]}}
)");
    const QImage img = s.draw();
    test::expectGolden(img, "pose_filters");
    const QImage big = s.draw(2.4);
    EXPECT_EQ(big.size(), QSize(1920, 1152));
    test::expectGolden(big.copy(600, 200, 720, 720), "pose_filters_2_4x");
}

// A flat card under the first pose: the drawn corners are where the projection computed by hand
// puts them (f = 400 / tan 27.5 degrees, screen = centre + f (X - cx, Y - cy) / (f + Z)).
TEST(RenderGolden, PoseCornersMatchTheProjection) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - name: card
        symbol: Card
        pose: [0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0, 402.950012, 220.362213, 1.598352, 1]
  - name: Card
    layers:
      - {shape: {rect: [-160, -110, 320, 220], fill: "#000000"}}
)");
    const double f = 400 / std::tan(27.5 * 3.14159265358979 / 180);
    const double m[16] = {0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0,
                          402.950012, 220.362213, 1.598352, 1};
    auto project = [&](double x, double y) {
        const double X = m[0] * x + m[4] * y + m[12];
        const double Y = m[1] * x + m[5] * y + m[13];
        const double Z = m[2] * x + m[6] * y + m[14];
        return QPointF(400 + f * (X - 400) / (f + Z), 240 + f * (Y - 240) / (f + Z));
    };
    const QPointF corners[] = {project(-160, -110), project(160, -110), project(160, 110), project(-160, 110)};
    // The numbers themselves: the top edge is narrower than the bottom one, as the tilt requires.
    EXPECT_NEAR(corners[0].x(), 273.56, 0.01);
    EXPECT_NEAR(corners[0].y(), 135.28, 0.01);
    EXPECT_NEAR(corners[1].x(), 531.85, 0.01);
    EXPECT_NEAR(corners[2].x(), 557.19, 0.01);
    EXPECT_NEAR(corners[2].y(), 321.88, 0.01);
    EXPECT_NEAR(corners[3].x(), 249.27, 0.01);

    for (double scale : {1.0, 2.4}) {
        const QImage img = s.draw(scale);
        QPointF centre;
        for (const QPointF& c : corners) centre += c / 4;
        for (const QPointF& c : corners) {
            const QPointF toward = (centre - c) / std::hypot((centre - c).x(), (centre - c).y());
            const QPointF in = (c + toward * 2.5) * scale;
            const QPointF out = (c - toward * 2.5) * scale;
            EXPECT_LT(qRed(img.pixel(in.toPoint())), 40) << "inside corner " << c.x() << "," << c.y() << " at " << scale;
            EXPECT_GT(qRed(img.pixel(out.toPoint())), 215) << "outside corner " << c.x() << "," << c.y() << " at " << scale;
        }
        // The drawn extent, row and column of the first and last dark pixels.
        int minX = img.width(), maxX = -1, minY = img.height(), maxY = -1;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (qRed(img.pixel(x, y)) < 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        EXPECT_NEAR(minX / scale, corners[3].x(), 1.0);
        EXPECT_NEAR((maxX + 1) / scale, corners[2].x(), 1.0);
        EXPECT_NEAR(minY / scale, corners[0].y(), 1.0);
        EXPECT_NEAR((maxY + 1) / scale, corners[2].y(), 1.0);
    }
}

// Linear and radial gradients, strokes, and path data with curves and arcs.
TEST(RenderGolden, GradientShapes) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - shape:
          roundRect: [30, 30, 340, 200]
          radius: 30
          fill: {linear: {from: [30, 30], to: [370, 230], stops: [[0, "#FF6B6B"], [0.5, "#FECA57"], [1, "#48DBFB"]]}}
          stroke: {width: 8, color: "#222F3E"}
      - shape:
          ellipse: [430, 30, 340, 200]
          fill: {radial: {centre: [560, 100], radius: 200, stops: [[0, "#FFFFFF"], [1, "#5F27CD"]]}}
      - shape:
          path: "M 60 300 C 120 240 200 240 260 300 S 400 360 460 300 A 80 60 0 0 1 620 300 Q 700 380 760 300 L 760 450 L 60 450 Z"
          fill: "#1DD1A1"
          stroke: {width: 4, color: "#10AC84"}
      - {shape: {polygon: [[100, 340], [160, 440], [40, 440]], fill: "#80EE5253"}}
)");
    const QImage img = s.draw();
    expectColour(img, 560, 100, qRgb(0xFF, 0xFF, 0xFF), 8);  // radial centre
    expectColour(img, 30, 130, qRgb(0x22, 0x2F, 0x3E), 8);    // stroke
    test::expectGolden(img, "gradient");
}

// An emoji of the picture set drawn at 1 and 2.4 times: the larger one is drawn from the vector
// art at its own size, not enlarged from the small one.
TEST(RenderGolden, EmojiPicture) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {svg: {file: )" + test::renderFixture("guitar.svg") + R"(, box: [20, 20, 120, 120]}}
      - {svg: {file: )" + test::renderFixture("trumpet.svg") + R"(, box: [160, 20, 200, 120]}}
)");
    const QImage small = s.draw().copy(0, 0, 380, 160);
    const QImage big = s.draw(2.4).copy(0, 0, 912, 384);
    test::expectGolden(small, "emoji_1x");
    test::expectGolden(big, "emoji_2_4x");
    // Sharp at 2.4: the enlarged small picture is blurrier than the one drawn at that size, so the
    // two differ noticeably along the edges.
    const QImage enlarged = small.scaled(big.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long sharper = 0;
    for (int y = 1; y < big.height() - 1; ++y) {
        for (int x = 1; x < big.width() - 1; ++x) {
            auto edge = [&](const QImage& i) {
                return std::abs(qGray(i.pixel(x + 1, y)) - qGray(i.pixel(x - 1, y))) +
                       std::abs(qGray(i.pixel(x, y + 1)) - qGray(i.pixel(x, y - 1)));
            };
            sharper += edge(big) - edge(enlarged);
        }
    }
    EXPECT_GT(sharper, 0);
}

// Arabic shaped, joined and right to left in its box, and French with its accents in Andika,
// wrapped inside its box.
TEST(RenderGolden, ArabicAndFrenchText) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - text: {string: "أنا أحب الموسيقى والطبول", box: [40, 30, 720, 70], font: Noto Sans Arabic, size: 44,
               color: "#1B1464", align: right, rtl: true}
      - text: {string: "Écoute la flûte : ça sonne très bien, n'est-ce pas ?", box: [40, 130, 440, 140],
               font: Andika, size: 34, color: "#006266"}
      - text: {string: "Le piano", box: [500, 130, 260, 60], font: Andika, size: 34, bold: true, align: centre,
               color: "#C4E538"}
)");
    const QImage img = s.draw().copy(0, 0, 800, 280);
    // Right alignment of the Arabic line: ink near the right edge of its box, none at the left.
    auto inkIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += qGray(img.pixel(x, y)) < 160;
        return n;
    };
    EXPECT_GT(inkIn(660, 760, 30, 100), 50);
    EXPECT_EQ(inkIn(40, 140, 30, 100), 0);
    // The French sentence wraps onto a second line inside its 440-unit box.
    EXPECT_GT(inkIn(40, 480, 185, 240), 50);
    EXPECT_EQ(inkIn(482, 498, 130, 270), 0);
    test::expectGolden(img, "text_ar_fr", 32, 0.01);
}

// The Arabic-Indic digits that the app writes numbers with in Arabic: each is in the shipped Noto
// Sans Arabic (no other font stands in for it) and each draws ink of its own.
TEST(RenderGolden, ArabicIndicDigits) {
    std::string layers;
    for (int d = 0; d < 10; ++d) {
        layers += "      - text: {string: \"" + QString(QChar(0x0660 + d)).toStdString() + "\", box: [" +
                  std::to_string(20 + 76 * d) +
                  ", 20, 60, 90], font: Noto Sans Arabic, size: 44, bold: true, " +
                  "color: \"#000000\", align: centre, rtl: true}\n";
    }
    Scene s("root: R\nsymbols:\n  - name: R\n    layers:\n" + layers);
    TextDef style;
    style.font = "Noto Sans Arabic";
    style.size = 44;
    style.bold = true;
    const QFont font = TextPainter::fontFor(style);
    EXPECT_EQ(QFontInfo(font).family(), "Noto Sans Arabic");
    const QFontMetricsF metrics(font);
    const QImage img = s.draw();
    std::vector<QImage> digits;
    for (int d = 0; d < 10; ++d) {
        EXPECT_TRUE(metrics.inFontUcs4(0x0660 + d)) << "digit " << d;
        digits.push_back(img.copy(20 + 76 * d, 20, 60, 90));
        int ink = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 60; ++x) ink += qGray(digits.back().pixel(x, y)) < 128;
        EXPECT_GT(ink, 20) << "digit " << d;
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b) EXPECT_NE(digits[a], digits[b]) << "digits " << a << " and " << b;
}

// HTML in a text field: bold, italic and coloured runs, paragraphs; an image it names is never
// loaded, though a plain text document would load the same file.
TEST(RenderGolden, HtmlTextField) {
    Scene s(R"(
root: R
symbols:
  - name: R
    layers:
      - {name: field, text: {string: "", box: [40, 40, 500, 200], font: Andika, size: 28, color: "#333333"}}
)");
    const std::string red = std::string(TT_TEST_FIXTURES) + "/" + test::renderFixture("red.png");
    const std::string html = "<p><b>More apps</b> for <i>little</i> <font color='#990000'>musicians</font></p>"
                             "<p>Second paragraph <img src='file://" + red + "' width='60' height='60'>"
                             "<img src='http://127.0.0.1:9/x.png' width='60' height='60'></p>";
    auto& field = static_cast<TextField&>(s.find("field"));
    field.setHtml(html);
    const QImage img = s.draw().copy(0, 0, 560, 260);
    auto pureRed = [](const QImage& i) {
        int n = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) {
                const QRgb c = i.pixel(x, y);
                n += qRed(c) > 230 && qGreen(c) < 30 && qBlue(c) < 30;
            }
        return n;
    };
    EXPECT_EQ(pureRed(img), 0);
    // The check can fail: an ordinary text document does load and draw that picture.
    QTextDocument plain;
    plain.setHtml(QString::fromStdString(html));
    QImage probe(560, 260, QImage::Format_ARGB32);
    probe.fill(Qt::white);
    {
        QPainter p(&probe);
        plain.drawContents(&p);
    }
    EXPECT_GT(pureRed(probe), 1000);
    test::expectGolden(img, "html_field", 32, 0.01);
}

// Broken pictures and odd sizes draw nothing and report once; the rest of the screen still draws.
TEST(RenderGolden, BrokenPicturesDrawNothing) {
    std::vector<std::string> lines;
    BehaviourRegistry registry;
    auto h = StageHarness::fromText(R"(
root: R
symbols:
  - name: R
    layers:
      - {svg: {file: )" + test::renderFixture("broken.svg") + R"(, box: [0, 0, 100, 100]}}
      - {image: {file: )" + test::renderFixture("broken.png") + R"(, box: [100, 0, 100, 100]}}
      - {svg: {file: )" + test::renderFixture("guitar.svg") + R"(, box: [200, 0, 0, 100]}}
      - {shape: {path: "M 300 0 L 400 0 L 400 100 Q", fill: "#000000"}}
      - {shape: {path: "M 420 0 L 480 0 L 480 100 Z 5 5", fill: "#000000"}}
      - {shape: {rect: [500, 0, 100, 100], fill: "#00FF00"}}
)", registry);
    Renderer r(test::assetDir(), [&](const std::string& l) { lines.push_back(l); });
    QImage img = r.renderImage(h->stage, 1);
    img = r.renderImage(h->stage, 1);
    expectColour(img, 550, 50, qRgb(0, 0xFF, 0));
    expectColour(img, 50, 50, qRgb(0xFF, 0xFF, 0xFF));
    expectColour(img, 150, 50, qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_LT(qRed(img.pixel(390, 50)), 40);  // the paths are drawn up to their faults
    EXPECT_LT(qRed(img.pixel(470, 30)), 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("broken.svg"), std::string::npos);
    EXPECT_NE(lines[1].find("broken.png"), std::string::npos);
}

}  // namespace
}  // namespace tt

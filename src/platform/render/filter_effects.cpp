/*
 * Applies one shadow or bevel to a layer of device pixels and returns a new image. applyFilter
 * brings the layer to premultiplied ARGB, which the pixel loops rely on, and chooses dropShadow or
 * bevel. Both take the layer's alpha as a coverage map, blur it, turn the result into colour with
 * Paint and join that to the object with over or atop. The output has the layer's size, so the
 * room that filterMargin computes must already be around the object.
 */
#include "filter_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "alpha_map.h"

namespace tt {

namespace {

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Image y grows downwards, so a growing angle turns clockwise: 90 degrees, distance 4 and scale 2
// give about (0, 8), straight down.
QPointF offsetOf(double angleDeg, double distance, double scale) {
    const double a = angleDeg * std::numbers::pi / 180;
    return {std::cos(a) * distance * scale, std::sin(a) * distance * scale};
}

// A colour with its own alpha, ready to be laid at any coverage as a premultiplied pixel.
struct Paint {
    // The channels are multiplied by the colour's alpha once here, so at() only has to scale them:
    // red 200 with alpha 128 is kept as about 100.4.
    explicit Paint(Argb color) {
        const float a = static_cast<float>(qAlpha(color)) / 255.0f;
        r = static_cast<float>(qRed(color)) * a;
        g = static_cast<float>(qGreen(color)) * a;
        b = static_cast<float>(qBlue(color)) * a;
        alpha = 255.0f * a;
    }
    // c must lie in 0..1, because qRgba keeps only the low 8 bits of each channel and a larger
    // value would wrap. One factor for all four channels keeps the pixel premultiplied.
    QRgb at(float c) const {
        return qRgba(static_cast<int>(r * c + 0.5f), static_cast<int>(g * c + 0.5f), static_cast<int>(b * c + 0.5f),
                     static_cast<int>(alpha * c + 0.5f));
    }
    float r, g, b, alpha;
};

// s over d, premultiplied.
QRgb over(QRgb s, QRgb d) {
    const int ia = 255 - qAlpha(s);
    // Adding 127 rounds the division to the nearest value: dc 200 under ia 127 gives (25400 + 127)
    // / 255 = 100.
    auto ch = [&](int sc, int dc) { return std::min(255, sc + (dc * ia + 127) / 255); };
    return qRgba(ch(qRed(s), qRed(d)), ch(qGreen(s), qGreen(d)), ch(qBlue(s), qBlue(d)), ch(qAlpha(s), qAlpha(d)));
}

// s atop d, premultiplied: s lies on d only where d is, and d keeps its alpha.
QRgb atop(QRgb s, QRgb d) {
    const int da = qAlpha(d);
    const int ia = 255 - qAlpha(s);
    // Where da is 0 a premultiplied d is 0 too, so nothing appears; where da is 255 this equals
    // over().
    auto ch = [&](int sc, int dc) { return std::min(255, (sc * da + dc * ia + 127) / 255); };
    return qRgba(ch(qRed(s), qRed(d)), ch(qGreen(s), qGreen(d)), ch(qBlue(s), qBlue(d)), da);
}

QImage dropShadow(const QImage& layer, const DropShadowFilter& f, double scale) {
    const AlphaMap a = AlphaMap::fromImage(layer);
    const QPointF off = offsetOf(f.angle, f.distance, scale);
    const Paint paint(f.color);
    // Outer: the object's own shape, moved and blurred. Inner: the space around it, moved in.
    AlphaMap s = f.inner ? a.inverted().shifted(off.x(), off.y(), 1) : a.shifted(off.x(), off.y());
    // Blur sizes are in stage units and become device pixels here, as the offset did in offsetOf.
    s.blur(f.blurX * scale, f.blurY * scale, f.quality);

    QImage out(layer.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const float objA = a(x, y);
            // A strength above 1 can push the product past what Paint::at takes: 0.6 at strength 2
            // is 1.2, cut to 1.
            const float cover = clamp01(s(x, y) * f.strength);
            if (f.inner) {
                // Without the object, its alpha must limit the shadow here; atop does that itself
                // when the object stays.
                dst[x] = (f.knockout || f.hideObject) ? paint.at(cover * objA) : atop(paint.at(cover), src[x]);
            } else if (f.knockout) {
                // An edge pixel with objA 0.5 gets half the shadow, so the cut-out keeps a smooth
                // edge.
                dst[x] = paint.at(cover * (1 - objA));
            } else {
                const QRgb shadow = paint.at(cover);
                dst[x] = f.hideObject ? shadow : over(src[x], shadow);
            }
        }
    }
    return out;
}

QImage bevel(const QImage& layer, const BevelFilter& f, double scale) {
    const AlphaMap a = AlphaMap::fromImage(layer);
    // Blurred as a copy, since the sharp alpha is still needed to tell inside from outside.
    AlphaMap blurred = a;
    blurred.blur(f.blurX * scale, f.blurY * scale, f.quality);
    // The light comes from the side opposite the angle: edges facing it are lit, the others shaded.
    const QPointF off = offsetOf(f.angle, f.distance, scale);
    // Clamped before rounding so that the value fits an int and x + sx cannot overflow. The step
    // is in whole pixels: an offset that rounds to (0, 0) makes both samples equal and gives no
    // bevel.
    const int sx = static_cast<int>(std::lround(std::clamp(off.x(), -1e6, 1e6)));
    const int sy = static_cast<int>(std::lround(std::clamp(off.y(), -1e6, 1e6)));
    const Paint light(f.highlight);
    const Paint dark(f.shadow);

    QImage out(layer.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // The blurred outline a step towards the light minus a step away from it.
            const double d = (blurred.at(x + sx, y + sy) - blurred.at(x - sx, y - sy)) * f.strength;
            const float objA = a(x, y);
            if (f.inner && !f.knockout) {
                // The bevel lies on the object and keeps its outline.
                if (d == 0) {
                    // A shortcut: with both colours at coverage 0, atop would return the source
                    // pixel unchanged.
                    dst[x] = src[x];
                    continue;
                }
                // The sign of d picks the colour: 0.3 lays light at 0.3 and dark at 0, -0.3 the
                // reverse.
                dst[x] = atop(light.at(clamp01(d)), atop(dark.at(clamp01(-d)), src[x]));
                continue;
            }
            const float where = f.inner ? objA : 1 - objA;
            const QRgb edge = over(light.at(clamp01(d) * where), dark.at(clamp01(-d) * where));
            // Inner bevels reach this line only with knockout, so the object is left out for them
            // too.
            dst[x] = (f.inner || f.knockout) ? edge : over(src[x], edge);
        }
    }
    return out;
}

}  // namespace

QImage applyFilter(const QImage& layer, const Filter& filter, double scale) {
    if (layer.isNull()) return layer;
    // The loops read scan lines as premultiplied QRgb values, so any other format would be
    // misread.
    const QImage img = layer.format() == QImage::Format_ARGB32_Premultiplied
                           ? layer
                           : layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (const auto* b = std::get_if<BevelFilter>(&filter)) return bevel(img, *b, scale);
    // std::get throws if the variant holds something else, so a new filter type needs its own
    // branch before this.
    return dropShadow(img, std::get<DropShadowFilter>(filter), scale);
}

int filterMargin(const std::vector<Filter>& filters, double scale) {
    double margin = 0;
    for (const auto& f : filters) {
        std::visit(
            [&](const auto& v) {
                const int passes = std::clamp(v.quality, 0, 15);
                // Margins add up, leaving room for filters applied one after another. Blur 8 by 4,
                // quality 2, distance 5 and scale 1.5 give (4 * 2 + 5) * 1.5 = 19.5, so 22 is
                // returned for that filter alone.
                margin += (std::max(v.blurX, v.blurY) / 2 * passes + std::fabs(v.distance)) * scale;
            },
            f);
    }
    // The cap comes before the conversion to int, so the result is at most 2002; an empty list
    // gives 2.
    return static_cast<int>(std::ceil(std::min(margin, 2000.0))) + 2;
}

}  // namespace tt

/*
 * Draws into and reads from a premultiplied image while callers speak in stage units. Coordinates
 * become pixels either through the painter's scale or through pixelsOf, which also cuts them to
 * the image. Whole surfaces go through blend; a part is composed directly when both surfaces have
 * the same resolution, and otherwise goes through blend with a clip. A surface refused by its
 * constructor keeps a null image, on which paths, blends and rectangles return early. Calls that
 * get as far as changing the image raise m_revision, by which a change can be noticed.
 */
#include "qimage_surface.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tt {

namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Each channel of a premultiplied pixel times a / 255, rounded as the painter does.
QRgb byteMul(QRgb x, uint a) {
    // Works on two channels at once: the mask leaves 8 free bits above each, enough for 255 * 255.
    uint t = (x & 0xff00ff) * a;
    // Divides by 255 with rounding, without a division: 200 * 128 = 25600, plus 100, plus 128 is
    // 25828, and shifted by 8 gives 100.
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    // The other two channels, moved down for the multiplication. Their results end up in the high
    // bytes where they belong, so no shift follows.
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// Gives the source as an image and sets `resolution` to its pixels per unit. The image of a
// QImageSurface is shared by Qt, not copied, until one side writes to it.
QImage sourceImage(const Surface& source, double& resolution) {
    if (const auto* q = dynamic_cast<const QImageSurface*>(&source)) {
        resolution = q->resolution();
        return q->image();
    }
    // Another kind of surface: read it pixel by pixel at one pixel per unit.
    resolution = 1;
    // A side of 0 makes a null image, which blend then passes over.
    QImage img(std::max(0, source.width()), std::max(0, source.height()), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = source.pixel(x, y);
    }
    return img;
}

// The outline of the points within r of the segment from a to b: two half circles joined by the
// segment's sides, close enough to true circles that no edge pixel can tell (under 0.05 units).
QPolygonF capsule(Point a, Point b, double r) {
    // The gap between a chord and its arc is r * (1 - cos(pi / 64)), about 0.0012 r, so it stays
    // under 0.05 units up to a radius of about 41.
    constexpr int Steps = 32;  // per half circle
    struct Turn {
        double c[Steps + 1], s[Steps + 1];
        Turn() {
            for (int i = 0; i <= Steps; ++i) {
                c[i] = std::cos(3.14159265358979323846 * i / Steps);
                s[i] = std::sin(3.14159265358979323846 * i / Steps);
            }
        }
    };
    // Filled on the first call and then shared by all later ones.
    static const Turn turn;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len > 0) {
        dx /= len;
        dy /= len;
    } else {
        // A segment without length has no direction; any will do, as the two half circles then
        // close into a full dot.
        dx = 1;
        dy = 0;
    }
    // Around b from its right side (the direction turned back a quarter) to its left, then
    // around a back to the start.
    const double ux = dy * r, uy = -dx * r;
    QPolygonF out;
    out.reserve(2 * (Steps + 1));
    // With a = (0, 0), b = (10, 0) and r = 2 this runs from (10, -2) over (12, 0) to (10, 2); the
    // second loop runs from (0, 2) over (-2, 0) to (0, -2).
    for (int i = 0; i <= Steps; ++i)
        out << QPointF(b.x + ux * turn.c[i] - uy * turn.s[i], b.y + uy * turn.c[i] + ux * turn.s[i]);
    for (int i = 0; i <= Steps; ++i)
        out << QPointF(a.x - ux * turn.c[i] + uy * turn.s[i], a.y - uy * turn.c[i] - ux * turn.s[i]);
    return out;
}

}  // namespace

QImageSurface::QImageSurface(int width, int height, Argb fill, double resolution)
    : m_resolution(std::isfinite(resolution) && resolution > 0 ? resolution : 1) {
    // Rounded up so that the last unit is fully covered: 101 units at 1.5 need 151.5 pixels and
    // get 152.
    const int pw = static_cast<int>(std::ceil(width * m_resolution));
    const int ph = static_cast<int>(std::ceil(height * m_resolution));
    // Returning here leaves both sizes 0 and the image null, which is what the other methods take
    // as empty.
    if (width <= 0 || height <= 0 || pw > MaxSide || ph > MaxSide) return;
    m_width = width;
    m_height = height;
    m_image = QImage(pw, ph, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(QColor::fromRgba(fill));
}

QImageSurface::QImageSurface(const QImage& picture) {
    if (picture.isNull() || picture.width() > MaxSide || picture.height() > MaxSide) return;
    m_width = picture.width();
    m_height = picture.height();
    // The pixel loops read and write the bits as premultiplied, so a picture in another format
    // must be converted first.
    m_image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void QImageSurface::fill(Argb color) {
    m_image.fill(QColor::fromRgba(color));
    ++m_revision;
}

void QImageSurface::drawPath(const VectorPath& path) {
    if (m_image.isNull() || path.segments.empty() || !std::isfinite(path.thickness) || path.thickness <= 0) return;
    QPainterPath outline;
    // True while the outline ends at the last segment's end. A segment with a non-finite point
    // clears it, so the next good one starts anew instead of being joined across the gap.
    bool open = false;
    QPointF pen;
    for (const auto& s : path.segments) {
        if (!finite(s.from) || !finite(s.to)) {
            open = false;
            continue;
        }
        const QPointF from(s.from.x, s.from.y);
        // Segments that meet stay in one subpath and get a join; a moveTo between them would give
        // two caps instead.
        if (!open || from != pen) outline.moveTo(from);
        pen = QPointF(s.to.x, s.to.y);
        outline.lineTo(pen);
        open = true;
    }
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates and thickness are in units.
    p.scale(m_resolution, m_resolution);
    const bool round = path.roundCapsAndJoins;
    // With a single segment, `open` tells that its points were finite.
    if (round && path.segments.size() == 1 && open) {
        // One round-capped segment is a capsule: filled as a polygon it skips the stroker.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(path.color));
        p.drawPolygon(capsule(path.segments.front().from, path.segments.front().to, path.thickness / 2));
        ++m_revision;
        return;
    }
    p.setPen(QPen(QColor::fromRgba(path.color), path.thickness, Qt::SolidLine, round ? Qt::RoundCap : Qt::FlatCap,
                  round ? Qt::RoundJoin : Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    ++m_revision;
}

void QImageSurface::drawSurface(const Surface& source, BlendMode mode) { blend(source, mode, nullptr); }

void QImageSurface::drawSurfaceIn(const Surface& source, BlendMode mode, const Rect& area) {
    QRect pixels = pixelsOf(area);
    if (pixels.isEmpty()) return;
    const auto* q = dynamic_cast<const QImageSurface*>(&source);
    // Drawing from itself also goes to blend, which does nothing in that case.
    if (!q || q == this || q->m_resolution != m_resolution) {
        blend(source, mode, &pixels);
        return;
    }
    // Pixel for pixel, with the arithmetic of the painter's own composition of premultiplied
    // pixels, so that a part drawn here equals the same part of the whole drawn by drawSurface.
    pixels &= q->m_image.rect();
    // The area was also cut to the source's image above, so no row or column is read past either
    // image.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(q->m_image.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const uint inverse = 255 - qAlpha(s[x]);
            // A fully transparent source pixel changes nothing in either mode.
            if (inverse == 255) continue;
            if (mode == BlendMode::Erase) {
                d[x] = inverse == 0 ? 0 : byteMul(d[x], inverse);
            } else {
                // No channel can overflow: a premultiplied channel is at most its alpha, and the
                // scaled one at most `inverse`. Black at alpha 128 over opaque white has inverse
                // 127, giving alpha 128 + 127 = 255 and colour 127.
                d[x] = inverse == 0 ? s[x] : s[x] + byteMul(d[x], inverse);
            }
        }
    }
    ++m_revision;
}

// Replaces the pixels, alpha included, rather than blending, so a transparent colour clears the
// area.
void QImageSurface::fillRect(const Rect& area, Argb color) {
    const QRect pixels = pixelsOf(area);
    if (pixels.isEmpty()) return;
    const QRgb value = qPremultiply(color);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        // QRect::right() is the last pixel itself, while std::fill wants one past it.
        std::fill(line + pixels.left(), line + pixels.right() + 1, value);
    }
    ++m_revision;
}

QRect QImageSurface::pixelsOf(const Rect& area) const {
    if (m_image.isNull() || !std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height) || area.isEmpty())
        return {};
    const double limit = 2.0 * MaxSide;  // keeps the pixel numbers well inside int
    auto px = [&](double v, bool up) {
        const double d = std::clamp(v * m_resolution, -limit, limit);
        return static_cast<int>(up ? std::ceil(d) : std::floor(d));
    };
    // Leading edges round down and trailing ones up, so a pixel touched in part counts. At
    // resolution 1.5, x = 1 with width 1 covers 1.5 to 3 and takes pixels 1 and 2.
    const int x0 = px(area.x, false), y0 = px(area.y, false);
    const int x1 = px(area.x + area.width, true), y1 = px(area.y + area.height, true);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)) & m_image.rect();
}

void QImageSurface::blend(const Surface& source, BlendMode mode, const QRect* pixels) {
    if (m_image.isNull() || &source == this) return;
    double sourceResolution = 1;
    const QImage img = sourceImage(source, sourceResolution);
    if (img.isNull()) return;
    QPainter p(&m_image);
    // Set before any scaling, because the rectangle is already in pixels.
    if (pixels) p.setClipRect(*pixels);
    // Erase takes away by the source's alpha alone; its colour does not matter.
    p.setCompositionMode(mode == BlendMode::Erase ? QPainter::CompositionMode_DestinationOut
                                                  : QPainter::CompositionMode_SourceOver);
    if (sourceResolution == m_resolution) {
        if (pixels) {
            p.drawImage(pixels->topLeft(), img, *pixels);
        } else {
            p.drawImage(0, 0, img);
        }
    } else {
        // Resolutions differ, so the source is stretched over its size in units, smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(m_resolution, m_resolution);
        p.drawImage(QRectF(0, 0, source.width(), source.height()), img);
    }
    ++m_revision;
}

Argb QImageSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // Samples the middle of the unit: at resolution 1.5, x = 1 gives 2.25 and so pixel 2.
    const int px = std::min(m_image.width() - 1, static_cast<int>((x + 0.5) * m_resolution));
    const int py = std::min(m_image.height() - 1, static_cast<int>((y + 0.5) * m_resolution));
    return qUnpremultiply(m_image.pixel(px, py));
}

}  // namespace tt

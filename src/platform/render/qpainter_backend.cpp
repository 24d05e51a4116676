/*
 * Draws shapes, SVGs, images, text and surfaces with QPainter, either onto the frame's device or
 * into pictures kept by id. Drawing belongs between beginFrame and endFrame: each draw goes
 * through prepare, which sets up the painter on top of m_targets. beginPicture pushes a picture as
 * the new top and endPicture pops it, so pictures can nest. A finished picture can be recoloured,
 * filtered and then drawn into the target below. endFrame leaves the pictures in place, so a later
 * frame can draw them again.
 */
#include "qpainter_backend.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

#include "colour_pixels.h"
#include "filter_effects.h"
#include "font_setup.h"
#include "platform/display/qt/shape_geometry.h"
#include "platform/display/stage.h"
#include "qimage_surface.h"

namespace tt {

namespace {

// Both types map row vectors, so the members carry over one to one and products keep their order.
QTransform toQ(const Projective& t) {
    if (t.affine()) return QTransform(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy);
    return QTransform(t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.dx, t.dy, t.m33);
}
QRectF toQ(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }
QRect toQ(const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }
Rect fromQ(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QColor colour(Argb c) { return QColor::fromRgba(c); }

// A colour through a colour transform: each channel times its multiplier plus its offset, 0..255.
Argb transformed(Argb c, const ColorTransform& ct) {
    auto channel = [&](int shift, double m, double o) {
        // The offset is in channel steps: 200 * 0.5 + 20 gives 120, while 200 * 2 gives 400 and is
        // held at 255.
        const double v = std::clamp(std::round(static_cast<double>((c >> shift) & 0xFF) * m + o), 0.0, 255.0);
        return static_cast<Argb>(v) << shift;
    };
    return channel(24, ct.am, ct.ao) | channel(16, ct.rm, ct.ro) | channel(8, ct.gm, ct.go) |
           channel(0, ct.bm, ct.bo);
}

void setHints(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The colour transform is applied to the fill's own colours, so a vector shape needs no pass over
// its pixels.
QBrush brushOf(const Fill& f, const ColorTransform& ct) {
    auto withStops = [&](QGradient& g) {
        // QGradient ignores a stop outside 0 .. 1, so the offsets are clamped to keep each colour.
        for (const auto& s : f.stops)
            g.setColorAt(std::clamp(s.offset, 0.0, 1.0), colour(transformed(s.color, ct)));
        return QBrush(g);
    };
    switch (f.kind) {
        case Fill::Kind::None:
            return Qt::NoBrush;
        case Fill::Kind::Solid:
            return colour(transformed(f.color, ct));
        case Fill::Kind::Linear: {
            QLinearGradient g(f.from.x, f.from.y, f.to.x, f.to.y);
            return withStops(g);
        }
        case Fill::Kind::Radial: {
            QRadialGradient g(QPointF(f.centre.x, f.centre.y), f.radius);
            return withStops(g);
        }
    }
    return Qt::NoBrush;
}

}  // namespace

// The file store reports through m_log by way of this object, and gets its own copy of assetDir,
// which the body still reads.
QPainterBackend::QPainterBackend(std::string assetDir, Log log)
    : m_log(std::move(log)), m_files(assetDir, [this](const std::string& line) {
          if (m_log) m_log(line);
      }) {
    if (!assetDir.empty()) {
        for (const auto& problem : registerFonts(assetDir + "/fonts"))
            if (m_log) m_log(problem);
    }
}

QPainterBackend::~QPainterBackend() = default;

// Returns two pixel areas: `target`, the stage's pixels on the device, and `drawable`, the part of
// it within the caller's clip. Everything set on the painter here lasts until endFrame, which must
// follow.
QPainterBackend::Frame QPainterBackend::beginFrame(QPainter& painter, const Projective& stageToDevice) {
    // The painter scales by the device's pixel ratio itself; work in its real pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Cancels the scaling by the painter: at a ratio of 2, pixel 200 becomes 100, which the
    // painter puts back at 200.
    const QTransform base = QTransform::fromScale(1 / ratio, 1 / ratio);
    const Rect stage{0, 0, Stage::Width, Stage::Height};
    Frame frame;
    frame.target = alignedRect(stageToDevice.mapRect(stage));
    if (painter.device()) {
        frame.target =
            frame.target.intersected({0, 0, static_cast<int>(std::ceil(painter.device()->width() * ratio)),
                                      static_cast<int>(std::ceil(painter.device()->height() * ratio))});
    }
    frame.drawable = frame.target;
    if (painter.hasClipping()) {
        // The clip comes in the painter's own units, so it is multiplied by the ratio to compare
        // with pixels. It is read before the transform changes, as the answer depends on it.
        const QRectF clip = painter.clipBoundingRect();
        frame.drawable = frame.drawable.intersected(alignedRect(
            Rect{clip.x() * ratio, clip.y() * ratio, clip.width() * ratio, clip.height() * ratio}));
    }
    // Matched by the restore in endFrame, which gives the caller back its clip, transform and
    // hints.
    painter.save();
    setHints(painter);
    m_frameBase = base;
    m_targets.clear();
    // A null `own` marks the caller's painter; endPicture uses it to tell that no picture is open.
    m_targets.push_back(Target{&painter, base, nullptr});
    // Must come after the push above, since prepare works on the top target.
    drawStageBackground(stageToDevice);
    // The clip below is given in stage units, so this transform must stand first. Once set, the
    // clip keeps its place on the device while later draws change the transform.
    painter.setTransform(toQ(stageToDevice) * base);
    painter.setClipRect(toQ(stage), Qt::IntersectClip);  // within any clip of the caller
    return frame;
}

void QPainterBackend::drawStageBackground(const Projective& stageToDevice) {
    QPainter& p = prepare(stageToDevice, 1);
    p.fillRect(QRectF(0, 0, Stage::Width, Stage::Height), Qt::white);
}

// Closes pictures left open first, so that the target restored is the caller's painter.
void QPainterBackend::endFrame() {
    while (!m_targets.empty() && m_targets.back().own) endPicture();
    if (!m_targets.empty()) m_targets.back().painter->restore();
    m_targets.clear();
}

// Replaces the transform and opacity instead of adding to them, so each draw must pass its whole
// way to the device. Needs at least one target; the painter returned is good until that target is
// popped.
QPainter& QPainterBackend::prepare(const Projective& toDevice, double alpha) {
    const Target& t = m_targets.back();
    // Kept pictures are mostly drawn pixel for pixel: no transform to make.
    t.painter->setTransform(toDevice == Projective() ? t.base : toQ(toDevice) * t.base);
    t.painter->setOpacity(alpha);
    return *t.painter;
}

// Outlines are kept by the shape's address, so a ShapeDef must stay in place and unchanged while
// its outline is in use.
const QPainterPath& QPainterBackend::pathOf(const ShapeDef& s) {
    auto it = m_paths.find(&s);
    if (it != m_paths.end()) return it->second;
    // The outline that hit tests use, so that what is drawn is what takes the pointer.
    return m_paths.emplace(&s, shapePath(s)).first->second;
}

// The bounds of the path alone; the width of the stroke is not included.
Rect QPainterBackend::shapeOutline(const ShapeDef& shape) { return fromQ(pathOf(shape).boundingRect()); }

Rect QPainterBackend::textExtent(const TextDef& style, const std::string& content, bool html) {
    return fromQ(m_text.extent(style, content, html));
}

// Fits the drawing's view box into the given box, keeping its proportions, and centres it. A 20 x
// 20 view in a 100 x 50 box at the origin becomes 50 x 50 at (25, 0).
std::optional<Rect> QPainterBackend::svgArea(const SvgDef& svg) {
    QSvgRenderer* r = m_files.svg(svg.file);
    if (!r || svg.box.isEmpty()) return std::nullopt;
    const QRectF box = toQ(svg.box);
    const QSizeF view = r->viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio);
    return fromQ(QRectF(box.center() - QPointF(view.width() / 2, view.height() / 2), view));
}

int QPainterBackend::filterMargin(const std::vector<Filter>& filters, double scale) {
    // Without the qualifier the name would find this method instead of the free function.
    return tt::filterMargin(filters, scale);
}

void QPainterBackend::drawShape(const ShapeDef& s, const Projective& toDevice, double alpha,
                                const ColorTransform& colours) {
    QPainter& p = prepare(toDevice, alpha);
    p.setBrush(brushOf(s.fill, colours));
    // No width must mean no pen, because Qt draws a pen of width 0 as a line one pixel wide.
    if (s.stroke.width > 0) {
        p.setPen(QPen(colour(transformed(s.stroke.color, colours)), s.stroke.width, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(pathOf(s));
}

void QPainterBackend::drawSvg(const SvgDef& svg, const Projective& toDevice, double alpha) {
    const std::optional<Rect> area = svgArea(svg);
    if (!area) return;
    // svgArea gave an area, so the renderer exists and can be used without another test.
    m_files.svg(svg.file)->render(&prepare(toDevice, alpha), toQ(*area));
}

// False tells the caller that the file gave no image and nothing was drawn.
bool QPainterBackend::drawImage(const ImageDef& image, const Projective& toDevice, double alpha) {
    const QImage* pixels = m_files.image(image.file);
    if (!pixels) return false;
    prepare(toDevice, alpha).drawImage(toQ(image.box), *pixels);
    return true;
}

void QPainterBackend::drawText(const TextDef& style, const std::string& content, bool html,
                               const Projective& toDevice, double alpha) {
    m_text.draw(prepare(toDevice, alpha), style, content, html);
}

void QPainterBackend::drawSurface(const Surface& surface, const Projective& toDevice, double alpha) {
    const QRectF area(0, 0, surface.width(), surface.height());
    QPainter& p = prepare(toDevice, alpha);
    if (const auto* q = dynamic_cast<const QImageSurface*>(&surface)) {
        // The image may hold several pixels per unit; drawing it into an area in units brings it
        // to the right size.
        p.drawImage(area, q->image());
        return;
    }
    QImage img(surface.width(), surface.height(), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = surface.pixel(x, y);
    }
    p.drawImage(area, img);
}

// On false no target was pushed, so endPicture must not be called for it: it would close the
// picture around this one.
bool QPainterBackend::beginPicture(PictureId id, const PixelRect& area) {
    QImage img(area.width, area.height, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return false;
    img.fill(Qt::transparent);
    // The painter works directly on the stored image, so the same id must not be begun again until
    // endPicture.
    QImage& slot = m_pictures[id];
    slot = std::move(img);
    auto painter = std::make_unique<QPainter>(&slot);
    setHints(*painter);
    // The braces evaluate from left to right, so the plain pointer is taken before the painter
    // moves. The translation puts the area's corner at the picture's origin: for an area at (300,
    // 40), device pixel (310, 45) lands on (10, 5).
    m_targets.push_back(
        Target{painter.get(), QTransform::fromTranslate(-area.x, -area.y), std::move(painter)});
    return true;
}

void QPainterBackend::endPicture() {
    if (m_targets.empty() || !m_targets.back().own) return;
    m_targets.back().own->end();
    m_targets.pop_back();
}

void QPainterBackend::colourPicture(PictureId id, const ColorTransform& ct) {
    auto it = m_pictures.find(id);
    if (it != m_pictures.end()) applyColorTransform(it->second, ct);
}

// Each filter works on the result of the one before, so their order matters. An unknown id is
// passed over.
void QPainterBackend::filterPicture(PictureId id, const std::vector<Filter>& filters, double scale) {
    auto it = m_pictures.find(id);
    if (it == m_pictures.end()) return;
    for (const auto& f : filters) it->second = applyFilter(it->second, f, scale);
}

void QPainterBackend::drawPicture(PictureId id, int x, int y, const Projective& transform, double alpha) {
    auto it = m_pictures.find(id);
    if (it == m_pictures.end()) return;
    QPainter& p = prepare(transform, alpha);
    const QTransform t = p.transform();
    // Copied pixel for pixel: without smoothing asked for, the painter blends the picture in one
    // pass instead of span by span (and, for large pictures, on a helper thread).
    const bool whole =
        t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    if (whole) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QPoint(x, y), it->second);
        // Put back because the hint is set once per target and later draws count on it.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        return;
    }
    // Scaled or turned: drawn in bands of device rows. A draw of more rows than that is handed
    // to a helper thread and waited for, which costs more than the helper saves when the pool
    // has one thread; each pixel is the same either way.
    constexpr int BandRows = 88;
    const QImage& image = it->second;
    const QRectF shown = t.mapRect(QRectF(x, y, image.width(), image.height()));
    const QTransform& base = m_targets.back().base;
    if (!base.isInvertible()) {
        p.drawImage(QPoint(x, y), image);
        return;
    }
    // `shown` is in the painter's units; undoing the base gives device pixels, in which the bands
    // are counted.
    const QRect rows = base.inverted().mapRect(shown).toAlignedRect();
    if (rows.height() <= BandRows) {
        p.drawImage(QPoint(x, y), image);
        return;
    }
    // 200 rows make bands starting at rows 0, 88 and 176; the last one reaches past the end, where
    // there is nothing to draw.
    for (int top = rows.top(); top <= rows.bottom(); top += BandRows) {
        // Restoring after each band drops its clip; otherwise the next band would be intersected
        // with it and come out empty.
        p.save();
        // The clip is set under the base alone, so that its edges fall on whole device rows; only
        // then does the picture's own transform return.
        p.setTransform(base);
        p.setClipRect(QRect(rows.left(), top, rows.width(), BandRows), Qt::IntersectClip);
        p.setTransform(t);
        p.drawImage(QPoint(x, y), image);
        p.restore();
    }
}

// Here x, y and `part` are in the target's pixels, and the mask's first pixel lies on the corner
// of `part`. A picture at (100, 50) with a part at (120, 60) is therefore read from its own pixel
// (20, 10).
void QPainterBackend::drawPictureMasked(PictureId id, int x, int y, PictureId mask, const PixelRect& part,
                                        double alpha) {
    auto it = m_pictures.find(id);
    auto cut = m_pictures.find(mask);
    if (it == m_pictures.end() || cut == m_pictures.end()) return;
    const QImage& image = it->second;
    const QRect within = toQ(part);
    QImage masked =
        within == QRect(x, y, image.width(), image.height()) ? image : image.copy(within.translated(-x, -y));
    {
        // Painting detaches `masked` from the stored picture, which stays whole for later draws.
        // The block ends this painter before the result is drawn.
        QPainter cp(&masked);
        // Keeps the picture's pixels in proportion to the mask's alpha; the mask's colour does not
        // matter.
        cp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        cp.drawImage(0, 0, cut->second);
    }
    prepare(Projective(), alpha).drawImage(within.topLeft(), masked);
}

}  // namespace tt

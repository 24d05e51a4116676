#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include "colour_pixels.h"
#include "filter_effects.h"
#include "font_setup.h"
#include "overlay.h"
#include "picture_cache.h"
#include "platform/display/bitmap.h"
#include "platform/display/button.h"
#include "platform/display/graphic_object.h"
#include "platform/display/qt/shape_geometry.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "pose_projection.h"
#include "qimage_surface.h"
#include "render_recorder.h"
#include "text_painter.h"

namespace tt {

namespace {

constexpr qint64 MaxLayerPixels = 24'000'000;
constexpr int MaxChangedRects = 4;

QTransform toQ(const Affine& a) { return QTransform(a.a, a.b, a.c, a.d, a.tx, a.ty); }
QRectF toQ(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }
QColor colour(Argb c) { return QColor::fromRgba(c); }

void hashIn(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
void hashIn(std::uint64_t& h, double v) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof v);
    hashIn(h, bits);
}
void hashIn(std::uint64_t& h, const void* p) { hashIn(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }

void hashIn(std::uint64_t& h, const ColorTransform& ct) {
    for (double v : {ct.rm, ct.gm, ct.bm, ct.am, ct.ro, ct.go, ct.bo, ct.ao}) hashIn(h, v);
}

void hashIn(std::uint64_t& h, const Filter& f) {
    std::visit(
        [&](const auto& v) {
            for (double d : {v.angle, v.blurX, v.blurY, v.distance, v.strength}) hashIn(h, d);
            hashIn(h, static_cast<std::uint64_t>(v.quality));
            hashIn(h, static_cast<std::uint64_t>(v.inner) * 2 + v.knockout);
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, BevelFilter>) {
                hashIn(h, static_cast<std::uint64_t>(v.highlight) << 32 | v.shadow);
            } else {
                hashIn(h, static_cast<std::uint64_t>(v.color) << 1 | v.hideObject);
            }
        },
        f);
}

bool sameLinearPart(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
}

// The children that an object draws, in drawing order.
const std::vector<std::shared_ptr<DisplayObject>>& drawnChildren(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Button) {
        const auto& b = static_cast<const Button&>(o);
        return b.stateChildren(b.state());
    }
    return o.children();
}

}  // namespace

struct Renderer::Impl {
    // Where drawing goes: a painter, the map from device coordinates to the painter's own, and the
    // part of the device that the target covers.
    struct Target {
        QPainter* painter;
        QTransform base;
        QRect area;
    };

    struct Layer {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t key = 0;
        QTransform transform;
        QRect rect;
        bool clipped = false;
        bool automatic = false;  // kept because its content stays the same
        QTransform lastLinear;   // the transform of the last drawing, and since when its scale holds
        std::uint64_t linearSince = 0;
        QImage image;
        std::uint64_t frame = 0;
    };

    // Where each object's drawing was last made at its exact size, and since when its scale holds.
    struct ScaleUseKey {
        const DisplayObject* object;
        std::string drawing;
        bool operator==(const ScaleUseKey&) const = default;
    };
    struct ScaleUseHash {
        std::size_t operator()(const ScaleUseKey& k) const {
            return std::hash<const void*>{}(k.object) ^ (std::hash<std::string>{}(k.drawing) << 1);
        }
    };
    struct ScaleUse {
        double sx = 0, sy = 0;
        std::uint64_t since = 0;
        std::uint64_t seen = 0;
        std::string key;  // of the last drawing made at its exact size, with `box` and `transform`
        QRectF box;
        QTransform transform;
    };
    std::unordered_map<ScaleUseKey, ScaleUse, ScaleUseHash> scaleUses;

    struct Stability {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t key = 0;
        std::uint64_t since = 0;
        std::uint64_t seen = 0;
    };
    static constexpr std::uint64_t StableFrames = 3;
    static constexpr qint64 AutoLayerBudget = 4ll * 1920 * 1152;  // pixels: 36 MB

    Impl(std::string assetDir, Log log)
        : log(std::move(log)), pictures(assetDir, [this](const std::string& line) { report(line); }) {
        if (!assetDir.empty()) {
            for (const auto& problem : registerFonts(assetDir + "/fonts")) report(problem);
        }
    }

    void report(const std::string& line) {
        if (log) log(line);
    }

    Log log;
    PictureCache pictures;
    TextPainter text;
    std::unordered_map<const ShapeDef*, QPainterPath> paths;
    std::unordered_map<const DisplayObject*, Layer> layers;
    RenderRecorder* recorder = nullptr;
    QTransform stageToDevice;
    Perspective perspective;
    double scale = 1;
    std::uint64_t frame = 0;
    bool bitmapCaching = true;
    bool autoCaching = false;
    QRect targetArea;  // device pixels of the drawing in progress
    QRect drawArea;    // the part of them that it may change (its clip)
    std::unordered_map<const DisplayObject*, Stability> stability;
    qint64 autoPixels = 0;
    bool rasters = true;

    void record(const DisplayObject& o, std::string_view what, const QRectF& r) {
        if (recorder) recorder->drawn(o, what, r);
    }

    const QPainterPath& pathOf(const ShapeDef& s) {
        auto it = paths.find(&s);
        if (it != paths.end()) return it->second;
        // The outline that hit tests use, so that what is drawn is what takes the pointer.
        QPainterPath p = shapePath(s);
        return paths.emplace(&s, std::move(p)).first->second;
    }

    static QBrush brushOf(const Fill& f) {
        auto withStops = [&](QGradient& g) {
            for (const auto& s : f.stops) g.setColorAt(std::clamp(s.offset, 0.0, 1.0), colour(s.color));
            return QBrush(g);
        };
        switch (f.kind) {
            case Fill::Kind::None: return Qt::NoBrush;
            case Fill::Kind::Solid: return colour(f.color);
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

    // Key of everything an object's layer shows, apart from where the object itself stands.
    std::uint64_t contentKey(const DisplayObject& o, bool top) {
        std::uint64_t h = 0;
        hashIn(h, &o);
        if (!top) hashIn(h, o.revision());
        hashIn(h, o.colorTransform());
        for (const auto& f : o.filters()) hashIn(h, f);
        switch (o.type()) {
            case DisplayObject::Type::Graphic: hashIn(h, &static_cast<const GraphicObject&>(o).graphic()); break;
            case DisplayObject::Type::Text: {
                const auto& t = static_cast<const TextField&>(o);
                hashIn(h, static_cast<std::uint64_t>(std::hash<std::string>{}(t.content())) * 2 + t.isHtml());
                break;
            }
            case DisplayObject::Type::Bitmap: {
                const auto& s = static_cast<const Bitmap&>(o).surface();
                hashIn(h, s.get());
                if (s) hashIn(h, s->revision());
                break;
            }
            case DisplayObject::Type::Button:
                hashIn(h, static_cast<std::uint64_t>(static_cast<const Button&>(o).state()));
                break;
            case DisplayObject::Type::Clip: break;
        }
        if (!top) {
            if (const auto m = o.mask()) hashIn(h, contentKey(*m, false));
        }
        for (const auto& c : drawnChildren(o)) {
            if (c) hashIn(h, contentKey(*c, false));
        }
        return h;
    }

    QTransform localToParent(const DisplayObject& o) const {
        if (o.pose()) return poseTransform(*o.pose(), perspective, Stage::Width);
        return toQ(o.localTransform());
    }

    void drawObject(const Target& t, const DisplayObject& o, const QTransform& parentToDevice, double parentAlpha,
                    bool asMask = false) {
        if (!asMask && (!o.visible() || o.isMaskOfSomething())) return;
        const double alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
        if (alpha <= 0) return;
        const QTransform T = localToParent(o) * parentToDevice;
        if (!T.isInvertible()) return;
        // A pixel surface is its own cached picture: caching it would only copy it.
        const bool cache = o.cached() && bitmapCaching && o.type() != DisplayObject::Type::Bitmap;
        if (!o.filters().empty() || !o.colorTransform().isIdentity() || cache || o.mask()) {
            drawLayered(t, o, T, alpha);
        } else if (keepsAsPicture(o, T, alpha)) {
            drawLayered(t, o, T, alpha, true);
        } else {
            drawContent(t, o, T, alpha);
        }
    }

    // Caching decided from the content: a clip of several children whose content has not changed
    // for StableFrames drawings is kept as one picture at device resolution (while the pictures
    // kept that way stay within AutoLayerBudget), and drawn afresh again once it changes. Only
    // upright and opaque: a kept picture then draws exactly what its children would.
    bool keepsAsPicture(const DisplayObject& o, const QTransform& T, double alpha) {
        if (!autoCaching || !bitmapCaching || alpha != 1 || T.type() > QTransform::TxScale) return false;
        if (o.type() != DisplayObject::Type::Clip && o.type() != DisplayObject::Type::Button) return false;
        const auto& kids = drawnChildren(o);
        if (kids.size() < 2) return false;
        std::uint64_t key = 0;
        for (const auto& c : kids) {
            hashIn(key, c.get());
            if (c) hashIn(key, c->revision());
        }
        if (o.type() == DisplayObject::Type::Button)
            hashIn(key, static_cast<std::uint64_t>(static_cast<const Button&>(o).state()));
        Stability& st = stability[&o];
        st.seen = frame;
        if (st.key != key || st.owner.lock().get() != &o) {
            st.key = key;
            st.since = frame;
            st.owner = o.weak_from_this();
            return false;
        }
        if (frame - st.since < StableFrames) return false;
        // A picture already kept goes on being used; a new one only within the budget, and only
        // when this drawing shows most of it (a small redrawn area draws less without it).
        auto kept = layers.find(&o);
        if (kept != layers.end() && kept->second.automatic && !kept->second.image.isNull()) return true;
        if (autoPixels >= AutoLayerBudget) return false;
        const QRect rect = T.mapRect(toQ(o.localBounds())).toAlignedRect() & targetArea;
        const QRect shown = rect & drawArea;
        return !rect.isEmpty() && 2 * static_cast<qint64>(shown.width()) * shown.height() >=
                                      static_cast<qint64>(rect.width()) * rect.height();
    }

    void drawContent(const Target& t, const DisplayObject& o, const QTransform& T, double alpha) {
        switch (o.type()) {
            case DisplayObject::Type::Clip:
            case DisplayObject::Type::Button:
                for (const auto& c : drawnChildren(o)) {
                    if (c) drawObject(t, *c, T, alpha);
                }
                break;
            case DisplayObject::Type::Graphic: drawGraphic(t, o, static_cast<const GraphicObject&>(o).graphic(), T, alpha); break;
            case DisplayObject::Type::Text: {
                const auto& f = static_cast<const TextField&>(o);
                drawText(t, o, f.style(), f.content(), f.isHtml(),
                         TextPainter::key(f.style(), f.content(), f.isHtml()), T, alpha);
                record(o, "text", T.mapRect(toQ(f.style().box)));
                break;
            }
            case DisplayObject::Type::Bitmap: drawBitmap(t, static_cast<const Bitmap&>(o), T, alpha); break;
        }
    }

    // Drawings are made once at their size on the device and copied after that. An upright one
    // (no turn, shear or perspective) is made where it shows, to a quarter pixel; a turned or
    // sheared one is made upright at its size (in steps of about 3 %) and copied through the rest
    // of its transform, smoothly. While an object's size changes (a zoom, a pulse) its last
    // drawing is copied at the new size instead, and a drawing of the exact size is made once the
    // size has held for StableFrames frames. A projection is drawn from its vectors.
    bool drawRaster(const Target& t, const DisplayObject& o, std::string key, const QTransform& T,
                    const QRectF& localExtent, double alpha, const std::function<void(QPainter&)>& draw) {
        if (!rasters || T.type() == QTransform::TxProject) return false;
        const bool upright = T.type() <= QTransform::TxScale;
        // One-off pictures (no caching from the content: the driver's and the tour's) draw turned
        // pieces from their vectors and every size exactly.
        if (!upright && !autoCaching) return false;
        QTransform made = T;  // the transform the drawing is made through
        double sx = T.m11(), sy = T.m22();
        if (!upright) {
            const double size = std::sqrt(std::fabs(T.determinant()));
            if (!std::isfinite(size) || size <= 0) return false;
            sx = std::pow(2.0, std::round(std::log2(size) * 24) / 24);
            sy = -1;
            made = QTransform::fromScale(sx, sx);
        }
        ScaleUse& use = scaleUses[ScaleUseKey{&o, key}];
        use.seen = frame;
        if (use.sx != sx || use.sy != sy) {
            use.sx = sx;
            use.sy = sy;
            use.since = frame;
        }
        char scaleKey[64];
        std::snprintf(scaleKey, sizeof scaleKey, upright ? "|%.6g,%.6g" : "|u%.6g", sx, sy);
        key += scaleKey;
        auto paint = [&](QPainter& p, const QTransform& toImage) {
            p.setTransform(made * toImage);
            draw(p);
        };
        const QRectF box = made.mapRect(localExtent).adjusted(-1, -1, 1, 1);
        const bool settling = autoCaching && !use.key.empty() && frame - use.since < StableFrames;
        QPoint origin;
        const QImage* img = pictures.raster(key, box, paint, origin, !settling);
        QPainter& p = *t.painter;
        if (!img && settling) {
            QPoint before;
            const QImage* last = pictures.raster(use.key, use.box, paint, before, false);
            const double ratio = std::sqrt(std::fabs(T.determinant() / use.transform.determinant()));
            if (last && ratio > 0.5 && ratio < 2 && use.transform.isInvertible()) {
                p.setTransform(use.transform.inverted() * T * t.base);
                p.setOpacity(alpha);
                p.drawImage(before, *last);
                return true;
            }
            img = pictures.raster(key, box, paint, origin, true);
        }
        if (!img) return false;
        use.key = key;
        use.box = box;
        use.transform = made;
        p.setTransform(upright ? t.base : made.inverted() * T * t.base);
        p.setOpacity(alpha);
        p.drawImage(origin, *img);
        return true;
    }

    static std::string pointerKey(char kind, const void* p) {
        char k[32];
        std::snprintf(k, sizeof k, "%c%p", kind, p);
        return k;
    }

    QPainter& prepare(const Target& t, const QTransform& T, double alpha) {
        QPainter& p = *t.painter;
        p.setTransform(T * t.base);
        p.setOpacity(alpha);
        return p;
    }

    void drawGraphic(const Target& t, const DisplayObject& o, const GraphicDef& g, const QTransform& T, double alpha) {
        if (const auto* s = std::get_if<ShapeDef>(&g)) {
            const QPainterPath& path = pathOf(*s);
            auto paint = [&](QPainter& p) {
                p.setBrush(brushOf(s->fill));
                if (s->stroke.width > 0) {
                    p.setPen(QPen(colour(s->stroke.color), s->stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                } else {
                    p.setPen(Qt::NoPen);
                }
                p.drawPath(path);
            };
            const double half = std::max(0.0, s->stroke.width / 2);
            const QRectF extent = path.boundingRect().adjusted(-half, -half, half, half);
            if (!drawRaster(t, o, pointerKey('s', s), T, extent, alpha, paint)) paint(prepare(t, T, alpha));
            record(o, "shape", T.mapRect(path.boundingRect()));
        } else if (const auto* svg = std::get_if<SvgDef>(&g)) {
            drawSvg(t, o, *svg, T, alpha);
        } else if (const auto* img = std::get_if<ImageDef>(&g)) {
            const QImage* image = pictures.image(img->file);
            if (!image) return;
            QPainter& p = prepare(t, T, alpha);
            p.drawImage(toQ(img->box), *image);
            record(o, "image", T.mapRect(toQ(img->box)));
        } else if (const auto* txt = std::get_if<TextDef>(&g)) {
            drawText(t, o, *txt, txt->text, txt->html, pointerKey('t', txt), T, alpha);
            record(o, "text", T.mapRect(toQ(txt->box)));
        }
    }

    void drawText(const Target& t, const DisplayObject& o, const TextDef& style, const std::string& content,
                  bool html, const std::string& key, const QTransform& T, double alpha) {
        if (content.empty()) return;
        auto paint = [&](QPainter& p) { text.draw(p, style, content, html); };
        if (!drawRaster(t, o, key, T, text.extent(style, content, html), alpha, paint))
            paint(prepare(t, T, alpha));
    }

    void drawSvg(const Target& t, const DisplayObject& o, const SvgDef& svg, const QTransform& T, double alpha) {
        QSvgRenderer* r = pictures.svg(svg.file);
        if (!r || svg.box.isEmpty()) return;
        // Keep the picture's proportions inside the box, centred.
        const QRectF box = toQ(svg.box);
        const QSizeF view = r->viewBoxF().size().scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF fitted(box.center() - QPointF(view.width() / 2, view.height() / 2), view);
        const QRectF device = T.mapRect(fitted);
        record(o, "svg", device);
        auto paint = [&](QPainter& p) { r->render(&p, fitted); };
        if (!drawRaster(t, o, pointerKey('v', &svg), T, fitted, alpha, paint)) paint(prepare(t, T, alpha));
    }

    void drawBitmap(const Target& t, const Bitmap& b, const QTransform& T, double alpha) {
        const auto& surface = b.surface();
        if (!surface || surface->width() <= 0 || surface->height() <= 0) return;
        const QRectF area(0, 0, surface->width(), surface->height());
        QPainter& p = prepare(t, T, alpha);
        if (const auto* q = dynamic_cast<const QImageSurface*>(surface.get())) {
            p.drawImage(area, q->image());
        } else {
            QImage img(surface->width(), surface->height(), QImage::Format_ARGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) line[x] = surface->pixel(x, y);
            }
            p.drawImage(area, img);
        }
        record(b, "bitmap", T.mapRect(area));
    }

    // The object drawn alone into a layer of device pixels, then coloured, filtered, kept (when
    // it asks for caching or the layer is costly to remake) and cut by its mask.
    void drawLayered(const Target& t, const DisplayObject& o, const QTransform& T, double alpha,
                     bool automatic = false) {
        const QRectF local = toQ(o.localBounds());
        if (local.isEmpty()) return;
        const int margin = o.filters().empty() ? 1 : filterMargin(o.filters(), scale);
        // Far beyond any screen (or not numbers at all, behind the viewer): keep within whole pixels.
        QRectF mapped = T.mapRect(local);
        if (!std::isfinite(mapped.x()) || !std::isfinite(mapped.y()) || !std::isfinite(mapped.width()) ||
            !std::isfinite(mapped.height())) {
            return;
        }
        mapped &= QRectF(-1e7, -1e7, 2e7, 2e7);
        const QRect bounds = mapped.toAlignedRect().adjusted(-margin, -margin, margin, margin);
        // A layer may reach a screen's size beyond the target, so that a kept layer survives moves;
        // a picture kept because it does not change holds only what shows.
        const QRect limit =
            automatic ? t.area
                      : t.area.adjusted(-t.area.width(), -t.area.height(), t.area.width(), t.area.height());
        QRect rect = bounds & limit;
        if (static_cast<qint64>(rect.width()) * rect.height() > MaxLayerPixels) rect = bounds & t.area;
        if (rect.isEmpty()) return;
        bool clipped = rect != bounds;
        const bool projective = T.type() == QTransform::TxProject;
        const std::uint64_t key = contentKey(o, true);

        QRect drawRect = rect;
        const QImage* image = nullptr;
        Layer& kept = layers[&o];
        const bool sameOwner = !kept.owner.expired() && kept.owner.lock().get() == &o;
        if (!sameLinearPart(kept.lastLinear, T)) {
            kept.lastLinear = T;
            kept.linearSince = frame;
        }
        // While its scale changes (a zoom, a pulse), the layer kept is copied scaled; it is made
        // afresh at the exact size once the scale has held for StableFrames frames.
        if (autoCaching && sameOwner && kept.key == key && !kept.image.isNull() && !projective && !o.mask() &&
            T.type() <= QTransform::TxScale && kept.transform.type() <= QTransform::TxScale &&
            !sameLinearPart(kept.transform, T) && frame - kept.linearSince < StableFrames) {
            const double ratio = std::fabs(T.m11() / kept.transform.m11());
            if (ratio > 0.5 && ratio < 2 && kept.transform.isInvertible()) {
                record(o, "cached", T.mapRect(local).toAlignedRect());
                kept.frame = frame;
                QPainter& p = *t.painter;
                p.setTransform(kept.transform.inverted() * T * t.base);
                p.setOpacity(alpha);
                p.drawImage(kept.rect.topLeft(), kept.image);
                return;
            }
        }
        if (sameOwner && kept.key == key && !kept.image.isNull()) {
            if (!projective && !clipped && !kept.clipped && sameLinearPart(kept.transform, T)) {
                const QPoint shift(static_cast<int>(std::lround(T.dx() - kept.transform.dx())),
                                   static_cast<int>(std::lround(T.dy() - kept.transform.dy())));
                drawRect = kept.rect.translated(shift);
                image = &kept.image;
            } else if (kept.transform == T && kept.rect == rect) {
                image = &kept.image;
            }
        }
        if (!image) {
            // Its content changed since it was last made, so it will not be kept for long: only as
            // much of it as this drawing may change, when that is less than half of it (a small
            // redrawn area inside a large masked or filtered clip). Made for the first time or
            // for a new place, it is made whole so that the next drawings can copy it.
            const QRect visible = rect & drawArea.adjusted(-margin, -margin, margin, margin);
            if (visible.isEmpty()) {
                kept.frame = frame;
                return;
            }
            if (sameOwner && kept.key != key &&
                2 * static_cast<qint64>(visible.width()) * visible.height() <
                    static_cast<qint64>(rect.width()) * rect.height()) {
                rect = visible;
                drawRect = visible;
                clipped = true;
            }
        }
        if (image) {
            record(o, "cached", drawRect);
        } else {
            record(o, "layer", rect);
            QImage img(rect.size(), QImage::Format_ARGB32_Premultiplied);
            if (img.isNull()) return;
            img.fill(Qt::transparent);
            {
                QPainter lp(&img);
                setHints(lp);
                drawContent(Target{&lp, QTransform::fromTranslate(-rect.x(), -rect.y()), rect}, o, T, 1);
            }
            applyColorTransform(img, o.colorTransform());
            for (const auto& f : o.filters()) img = applyFilter(img, f, scale);
            kept.owner = o.weak_from_this();
            kept.key = key;
            kept.transform = T;
            kept.rect = rect;
            kept.clipped = clipped;
            kept.automatic = automatic;
            kept.image = std::move(img);
            image = &kept.image;
        }
        kept.frame = frame;

        QImage masked;
        QPoint at = drawRect.topLeft();
        if (const auto m = o.mask()) {
            // Only the part of the layer that shows is cut: inside the target, inside the painter's
            // clip (after a stroke the window draws just the stroke's area) and, for a mask without
            // a pose of its own, inside the mask's bounds (with a pixel for smoothing).
            QRect part = drawRect & t.area;
            if (!m->pose()) {
                const QRectF maskBounds = stageToDevice.mapRect(toQ(m->boundsOnStage()));
                part &= maskBounds.toAlignedRect().adjusted(-2, -2, 2, 2);
            }
            bool invertible = false;
            const QTransform fromPainter = t.base.inverted(&invertible);
            if (t.painter->hasClipping() && invertible) {
                const QRectF clip =
                    (t.painter->transform() * fromPainter).mapRect(t.painter->clipBoundingRect());
                part &= clip.toAlignedRect().adjusted(-1, -1, 1, 1);
            }
            if (part.isEmpty()) {
                record(o, "mask", drawRect);
                return;
            }
            masked = part == drawRect ? *image : image->copy(part.translated(-drawRect.topLeft()));
            QImage cut(part.size(), QImage::Format_ARGB32_Premultiplied);
            cut.fill(Qt::transparent);
            {
                QPainter mp(&cut);
                setHints(mp);
                const QTransform parent = m->parent() ? toQ(m->parent()->stageTransform()) : QTransform();
                drawObject(Target{&mp, QTransform::fromTranslate(-part.x(), -part.y()), part}, *m,
                           parent * stageToDevice, 1, true);
            }
            QPainter cp(&masked);
            cp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            cp.drawImage(0, 0, cut);
            cp.end();
            record(o, "mask", drawRect);
            image = &masked;
            at = part.topLeft();
        }
        QPainter& p = *t.painter;
        p.setTransform(t.base);
        p.setOpacity(alpha);
        p.drawImage(at, *image);
    }

    // ---- Change tracking: what each object looked like where it was last drawn.
    struct Seen {
        std::weak_ptr<const DisplayObject> owner;
        std::uint64_t revision = 0;
        QTransform transform;
        double alpha = 0;
        bool shown = false;
        std::uint64_t key = 0;
        std::uint64_t maskKey = 0;
        QRect bounds;  // device pixels, of the whole subtree as drawn
        std::vector<std::pair<const DisplayObject*, QRect>> children;
    };
    struct Damage {
        QRegion region;
        bool all = false;
        void add(const QRect& r) {
            if (!r.isEmpty()) region += r;
        }
    };
    bool tracking = false;
    bool trackedOnce = false;
    QTransform trackedStageToDevice;
    Perspective trackedPerspective;
    std::unordered_map<const DisplayObject*, Seen> seen;
    std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>> masked;
    std::uint64_t trackWrites = 0;

    Seen* seenOf(const DisplayObject& o) {
        auto it = seen.find(&o);
        if (it == seen.end()) return nullptr;
        if (it->second.owner.lock().get() != &o) {
            seen.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    // Objects drawn as one piece: leaves, and containers whose look depends on all of their
    // content at once (filters spread it, a mask cuts it, a pose projects it).
    static bool drawnWhole(const DisplayObject& o) {
        switch (o.type()) {
            case DisplayObject::Type::Graphic:
            case DisplayObject::Type::Text:
            case DisplayObject::Type::Bitmap:
                return true;
            case DisplayObject::Type::Clip:
            case DisplayObject::Type::Button:
                break;
        }
        return !o.filters().empty() || o.mask() || o.pose();
    }

    // How an object itself looks, apart from its place and its children.
    static std::uint64_t ownKey(const DisplayObject& o) {
        std::uint64_t h = 0;
        hashIn(h, o.colorTransform());
        for (const auto& f : o.filters()) hashIn(h, f);
        hashIn(h, static_cast<const void*>(o.mask().get()));
        hashIn(h, static_cast<std::uint64_t>(o.cached()));
        switch (o.type()) {
            case DisplayObject::Type::Graphic:
                hashIn(h, &static_cast<const GraphicObject&>(o).graphic());
                break;
            case DisplayObject::Type::Text: {
                const auto& t = static_cast<const TextField&>(o);
                hashIn(h, static_cast<std::uint64_t>(std::hash<std::string>{}(t.content())) * 2 + t.isHtml());
                break;
            }
            case DisplayObject::Type::Bitmap: {
                const auto& sf = static_cast<const Bitmap&>(o).surface();
                hashIn(h, sf.get());
                if (sf)
                    hashIn(h, static_cast<std::uint64_t>(sf->width()) << 32 |
                                  static_cast<std::uint32_t>(sf->height()));
                break;
            }
            case DisplayObject::Type::Button:
                hashIn(h, static_cast<std::uint64_t>(static_cast<const Button&>(o).state()));
                break;
            case DisplayObject::Type::Clip:
                break;
        }
        return h;
    }

    static std::uint64_t maskKeyOf(const DisplayObject& o) {
        std::uint64_t h = 0;
        if (const auto m = o.mask()) {
            hashIn(h, m->revision());
            const Affine a = m->stageTransform();
            for (double v : {a.a, a.b, a.c, a.d, a.tx, a.ty}) hashIn(h, v);
        }
        return h;
    }

    // Where an object draws, in its own units.
    QRectF extentOf(const DisplayObject& o) {
        switch (o.type()) {
            case DisplayObject::Type::Graphic: {
                const GraphicDef& g = static_cast<const GraphicObject&>(o).graphic();
                if (const auto* sh = std::get_if<ShapeDef>(&g)) {
                    const double half = std::max(0.0, sh->stroke.width / 2);
                    return pathOf(*sh).boundingRect().adjusted(-half, -half, half, half);
                }
                if (const auto* svg = std::get_if<SvgDef>(&g)) return toQ(svg->box);
                if (const auto* img = std::get_if<ImageDef>(&g)) return toQ(img->box);
                if (const auto* txt = std::get_if<TextDef>(&g)) {
                    if (txt->text.empty()) return {};
                    return toQ(txt->box) | text.extent(*txt, txt->text, txt->html);
                }
                return {};
            }
            case DisplayObject::Type::Text: {
                const auto& f = static_cast<const TextField&>(o);
                if (f.content().empty()) return {};
                return toQ(f.style().box) | text.extent(f.style(), f.content(), f.isHtml());
            }
            case DisplayObject::Type::Bitmap: {
                const auto& sf = static_cast<const Bitmap&>(o).surface();
                return sf ? QRectF(0, 0, sf->width(), sf->height()) : QRectF();
            }
            case DisplayObject::Type::Clip:
            case DisplayObject::Type::Button:
                break;
        }
        QRectF r;
        for (const auto& c : drawnChildren(o)) {
            if (!c || !c->visible() || c->isMaskOfSomething() || c->alpha() <= 0) continue;
            const QRectF e = extentOf(*c);
            if (!e.isEmpty()) r |= localToParent(*c).mapRect(e);
        }
        return r;
    }

    QRect deviceBounds(const DisplayObject& o, const QTransform& T, Damage& damage) {
        if (T.type() == QTransform::TxProject) {
            damage.all = true;  // a projection's bounds are not a mapped rectangle
            return {};
        }
        const QRectF e = extentOf(o);
        if (e.isEmpty()) return {};
        QRectF mapped = T.mapRect(e);
        if (!std::isfinite(mapped.x()) || !std::isfinite(mapped.y()) || !std::isfinite(mapped.width()) ||
            !std::isfinite(mapped.height())) {
            return {};
        }
        mapped &= QRectF(-1e6, -1e6, 2e6, 2e6);
        const int margin = 2 + (o.filters().empty() ? 0 : filterMargin(o.filters(), scale));
        return mapped.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    }

    struct Placement {
        QTransform transform;
        double alpha = 0;
        bool shown = false;
    };

    Placement placementOf(const DisplayObject& o, const QTransform& parentToDevice,
                          double parentAlpha) const {
        Placement p;
        p.alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
        p.transform = localToParent(o) * parentToDevice;
        p.shown = o.visible() && !o.isMaskOfSomething() && p.alpha > 0 && p.transform.isInvertible();
        return p;
    }

    // The object's bounds as it is now, without comparing; remembered when `write`.
    QRect fresh(const DisplayObject& o, const QTransform& parentToDevice, double parentAlpha, bool write,
                Damage& damage) {
        const Placement at = placementOf(o, parentToDevice, parentAlpha);
        QRect bounds;
        std::vector<std::pair<const DisplayObject*, QRect>> kids;
        if (at.shown) {
            if (drawnWhole(o)) {
                bounds = deviceBounds(o, at.transform, damage);
            } else {
                for (const auto& c : drawnChildren(o)) {
                    if (!c) continue;
                    const QRect b = fresh(*c, at.transform, at.alpha, write, damage);
                    bounds |= b;
                    if (write) kids.emplace_back(c.get(), b);
                }
            }
        }
        if (write) remember(o, at, bounds, std::move(kids));
        return bounds;
    }

    void remember(const DisplayObject& o, const Placement& at, const QRect& bounds,
                  std::vector<std::pair<const DisplayObject*, QRect>> kids) {
        Seen& r = seen[&o];
        r.owner = o.weak_from_this();
        r.revision = o.revision();
        r.transform = at.transform;
        r.alpha = at.alpha;
        r.shown = at.shown;
        r.key = ownKey(o);
        r.maskKey = maskKeyOf(o);
        r.bounds = bounds;
        r.children = std::move(kids);
        if (o.mask()) masked[&o] = o.weak_from_this();
    }

    // The object's bounds as it is now, adding to `damage` where it differs from what was seen.
    QRect compare(const DisplayObject& o, const QTransform& parentToDevice, double parentAlpha, bool write,
                  Damage& damage) {
        Seen* was = seenOf(o);
        if (!was) {
            const QRect b = fresh(o, parentToDevice, parentAlpha, write, damage);
            damage.add(b);
            return b;
        }
        const Placement at = placementOf(o, parentToDevice, parentAlpha);
        if (was->revision == o.revision() && was->transform == at.transform && was->alpha == at.alpha &&
            was->shown == at.shown) {
            return was->bounds;
        }
        if (!at.shown || !was->shown || drawnWhole(o) || was->transform != at.transform ||
            was->alpha != at.alpha || was->key != ownKey(o)) {
            damage.add(was->bounds);
            const QRect b = fresh(o, parentToDevice, parentAlpha, write, damage);
            damage.add(b);
            return b;
        }
        // The same container in the same place: only what changed among its children.
        std::vector<std::pair<const DisplayObject*, QRect>> before = was->children;
        std::vector<std::pair<const DisplayObject*, QRect>> kids;
        QRect bounds;
        for (const auto& c : drawnChildren(o)) {
            if (!c) continue;
            const auto old =
                std::find_if(before.begin(), before.end(), [&](const auto& k) { return k.first == c.get(); });
            QRect b;
            if (old != before.end()) {
                b = compare(*c, at.transform, at.alpha, write, damage);
                old->first = nullptr;
            } else {
                b = fresh(*c, at.transform, at.alpha, write, damage);
                damage.add(b);
            }
            bounds |= b;
            if (write) kids.emplace_back(c.get(), b);
        }
        for (const auto& [gone, b] : before)
            if (gone) damage.add(b);
        if (write) remember(o, at, bounds, std::move(kids));
        return bounds;
    }

    Damage track(const Stage& stage, const QTransform& toDevice, bool write) {
        Damage damage;
        const Root* root = stage.root();
        const Perspective persp = root ? root->perspective() : Perspective{};
        const bool sameView = trackedOnce && trackedStageToDevice == toDevice &&
                              trackedPerspective.fieldOfView == persp.fieldOfView &&
                              trackedPerspective.centre.x == persp.centre.x &&
                              trackedPerspective.centre.y == persp.centre.y;
        if (!sameView) damage.all = true;
        if (!root) return damage;
        perspective = persp;
        for (auto it = masked.begin(); it != masked.end();) {
            const auto owner = it->second.lock();
            Seen* was = owner ? seenOf(*owner) : nullptr;
            if (!was || !owner->mask()) {
                it = masked.erase(it);
                continue;
            }
            const std::uint64_t k = maskKeyOf(*owner);
            if (k != was->maskKey) {
                damage.add(was->bounds);
                if (write) was->maskKey = k;
            }
            ++it;
        }
        if (sameView)
            compare(*root, toDevice, 1, write, damage);
        else if (write)
            fresh(*root, toDevice, 1, true, damage);
        if (write) {
            trackedOnce = true;
            trackedStageToDevice = toDevice;
            trackedPerspective = persp;
            if (++trackWrites % 256 == 0)
                std::erase_if(seen, [](const auto& kv) { return kv.second.owner.expired(); });
        }
        return damage;
    }

    static void setHints(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
    }

    void endFrame() {
        std::erase_if(layers, [&](const auto& kv) { return kv.second.frame != frame || kv.second.owner.expired(); });
        autoPixels = 0;
        for (const auto& [o, layer] : layers)
            if (layer.automatic) autoPixels += static_cast<qint64>(layer.rect.width()) * layer.rect.height();
        if (frame % 64 == 0) {
            std::erase_if(scaleUses, [&](const auto& kv) { return kv.second.seen + 240 < frame; });
            std::erase_if(stability, [&](const auto& kv) {
                return kv.second.seen + 240 < frame || kv.second.owner.expired();
            });
        }
    }
};

Renderer::Renderer(std::string assetDir, Log log) : m_impl(std::make_unique<Impl>(std::move(assetDir), std::move(log))) {}

Renderer::~Renderer() = default;

void Renderer::render(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
    draw(painter, stage, stageToDevice);
    Impl& d = *m_impl;
    if (d.tracking) d.track(stage, stageToDevice, true);
}

void Renderer::setTracksChanges(bool on) {
    Impl& d = *m_impl;
    d.tracking = on;
    d.trackedOnce = false;
    d.seen.clear();
    d.masked.clear();
}

std::optional<QRegion> Renderer::changes(const Stage& stage, const QTransform& stageToDevice) {
    Impl& d = *m_impl;
    if (!d.tracking) return std::nullopt;
    Impl::Damage damage = d.track(stage, stageToDevice, false);
    if (damage.all) return std::nullopt;
    // A clip of many rectangles sends every copy down the painter's slow path: past a few, their
    // bounding rectangle draws faster.
    if (damage.region.rectCount() > MaxChangedRects) return QRegion(damage.region.boundingRect());
    return damage.region;
}

void Renderer::draw(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
    Impl& d = *m_impl;
    ++m_frames;
    d.frame = m_frames;
    d.recorder = m_recorder;
    d.stageToDevice = stageToDevice;
    d.scale = std::sqrt(std::fabs(stageToDevice.determinant()));
    const Root* root = stage.root();
    d.perspective = root ? root->perspective() : Perspective{};

    // The painter scales by the device's pixel ratio itself; work in its real pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform base = QTransform::fromScale(1 / ratio, 1 / ratio);
    const QRect stageArea = stageToDevice.mapRect(QRectF(0, 0, Stage::Width, Stage::Height)).toAlignedRect();
    QRect deviceArea = stageArea;
    if (painter.device()) {
        deviceArea &= QRect(0, 0, static_cast<int>(std::ceil(painter.device()->width() * ratio)),
                            static_cast<int>(std::ceil(painter.device()->height() * ratio)));
    }

    d.targetArea = deviceArea;
    d.drawArea = deviceArea;
    if (painter.hasClipping()) {
        const QRectF clip = painter.clipBoundingRect();
        d.drawArea &= QRectF(clip.topLeft() * ratio, clip.size() * ratio).toAlignedRect();
    }
    painter.save();
    Impl::setHints(painter);
    painter.setTransform(stageToDevice * base);
    painter.fillRect(QRectF(0, 0, Stage::Width, Stage::Height), Qt::white);
    painter.setClipRect(QRectF(0, 0, Stage::Width, Stage::Height),
                        Qt::IntersectClip);  // within any clip of the caller
    if (root) d.drawObject(Impl::Target{&painter, base, deviceArea}, *root, stageToDevice, 1);
    for (Overlay* overlay : m_overlays) {
        painter.setTransform(stageToDevice * base);
        painter.setOpacity(1);
        painter.save();
        overlay->paint(painter);
        painter.restore();
    }
    painter.restore();
    d.endFrame();
}

QImage Renderer::renderImage(const Stage& stage, double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    const int w = static_cast<int>(std::lround(Stage::Width * scale));
    const int h = static_cast<int>(std::lround(Stage::Height * scale));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p, stage, QTransform::fromScale(w / Stage::Width, h / Stage::Height));
    return img;
}

void Renderer::addOverlay(Overlay* overlay) {
    if (overlay && std::find(m_overlays.begin(), m_overlays.end(), overlay) == m_overlays.end()) {
        m_overlays.push_back(overlay);
    }
}

void Renderer::removeOverlay(Overlay* overlay) { std::erase(m_overlays, overlay); }

std::uint64_t Renderer::overlaysRevision() const {
    std::uint64_t h = m_overlays.size();
    for (const Overlay* o : m_overlays) hashIn(h, o->revision());
    return h;
}

std::size_t Renderer::layersKept() const { return m_impl->layers.size(); }

std::size_t Renderer::keptBytes() const {
    std::size_t bytes = m_impl->pictures.rasterBytes();
    for (const auto& [o, layer] : m_impl->layers)
        bytes += static_cast<std::size_t>(layer.image.sizeInBytes());
    return bytes;
}

void Renderer::setPictureRasters(bool on) { m_impl->rasters = on; }

void Renderer::setAutoCaching(bool on) {
    m_impl->autoCaching = on;
    m_impl->stability.clear();
}

void Renderer::setBitmapCaching(bool on) {
    m_impl->bitmapCaching = on;
    m_impl->layers.clear();
}

}  // namespace tt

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
#include "platform/display/root.h"
#include "platform/display/shape_geometry.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "pose_projection.h"
#include "qimage_surface.h"
#include "render_recorder.h"
#include "text_painter.h"

namespace tt {

namespace {

constexpr qint64 MaxLayerPixels = 24'000'000;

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
        QImage image;
        std::uint64_t frame = 0;
    };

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
        } else {
            drawContent(t, o, T, alpha);
        }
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
                drawText(t, f.style(), f.content(), f.isHtml(), TextPainter::key(f.style(), f.content(), f.isHtml()), T,
                         alpha);
                record(o, "text", T.mapRect(toQ(f.style().box)));
                break;
            }
            case DisplayObject::Type::Bitmap: drawBitmap(t, static_cast<const Bitmap&>(o), T, alpha); break;
        }
    }

    // Upright drawings (no rotation, shear or perspective) are made once at their device size and
    // position and then copied; anything else is drawn from its vectors each time.
    bool drawRaster(const Target& t, std::string key, const QTransform& T, const QRectF& localExtent, double alpha,
                    const std::function<void(QPainter&)>& draw) {
        if (T.type() > QTransform::TxScale || !rasters) return false;
        const QRectF device = T.mapRect(localExtent).adjusted(-1, -1, 1, 1);
        char scaleKey[64];
        std::snprintf(scaleKey, sizeof scaleKey, "|%.6g,%.6g", T.m11(), T.m22());
        key += scaleKey;
        QPoint origin;
        const QImage* img = pictures.raster(key, device, [&](QPainter& p, const QTransform& toImage) {
            p.setTransform(T * toImage);
            draw(p);
        }, origin);
        if (!img) return false;
        QPainter& p = *t.painter;
        p.setTransform(t.base);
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
            if (!drawRaster(t, pointerKey('s', s), T, extent, alpha, paint)) paint(prepare(t, T, alpha));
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
            drawText(t, *txt, txt->text, txt->html, pointerKey('t', txt), T, alpha);
            record(o, "text", T.mapRect(toQ(txt->box)));
        }
    }

    void drawText(const Target& t, const TextDef& style, const std::string& content, bool html, const std::string& key,
                  const QTransform& T, double alpha) {
        if (content.empty()) return;
        auto paint = [&](QPainter& p) { text.draw(p, style, content, html); };
        if (!drawRaster(t, key, T, text.extent(style, content, html), alpha, paint)) paint(prepare(t, T, alpha));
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
        if (!drawRaster(t, pointerKey('v', &svg), T, fitted, alpha, paint)) paint(prepare(t, T, alpha));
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
    void drawLayered(const Target& t, const DisplayObject& o, const QTransform& T, double alpha) {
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
        // A layer may reach a screen's size beyond the target, so that a kept layer survives moves.
        const QRect limit = t.area.adjusted(-t.area.width(), -t.area.height(), t.area.width(), t.area.height());
        QRect rect = bounds & limit;
        if (static_cast<qint64>(rect.width()) * rect.height() > MaxLayerPixels) rect = bounds & t.area;
        if (rect.isEmpty()) return;
        const bool clipped = rect != bounds;
        const bool projective = T.type() == QTransform::TxProject;
        const std::uint64_t key = contentKey(o, true);

        QRect drawRect = rect;
        const QImage* image = nullptr;
        Layer& kept = layers[&o];
        const bool sameOwner = !kept.owner.expired() && kept.owner.lock().get() == &o;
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

    static void setHints(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
    }

    void endFrame() {
        std::erase_if(layers, [&](const auto& kv) { return kv.second.frame != frame || kv.second.owner.expired(); });
    }
};

Renderer::Renderer(std::string assetDir, Log log) : m_impl(std::make_unique<Impl>(std::move(assetDir), std::move(log))) {}

Renderer::~Renderer() = default;

void Renderer::render(QPainter& painter, const Stage& stage, const QTransform& stageToDevice) {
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
    render(p, stage, QTransform::fromScale(w / Stage::Width, h / Stage::Height));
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

void Renderer::setPictureRasters(bool on) { m_impl->rasters = on; }

void Renderer::setBitmapCaching(bool on) {
    m_impl->bitmapCaching = on;
    m_impl->layers.clear();
}

}  // namespace tt

#include "tree_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cache_policy.h"
#include "drawn_children.h"
#include "platform/display/bitmap.h"
#include "platform/display/graphic_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/surface.h"
#include "platform/display/text_field.h"
#include "pose_projection.h"
#include "render_backend.h"
#include "text_key.h"

namespace tt {

namespace {

Rect toRect(const PixelRect& r) {
    return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
            static_cast<double>(r.height)};
}

// Names a drawing by what draws it: a definition is shared by every object made from it.
std::string drawingOf(char kind, const void* p) {
    char k[32];
    std::snprintf(k, sizeof k, "%c%p", kind, p);
    return k;
}

// The drawing's name under a colour transform applied as it is drawn.
std::string coloured(std::string drawing, const ColorTransform& ct) {
    if (ct.isIdentity()) return drawing;
    char k[160];
    std::snprintf(k, sizeof k, "|c%g,%g,%g,%g,%g,%g", ct.rm, ct.gm, ct.bm, ct.ro, ct.go, ct.bo);
    return drawing.append(k);
}

// True when `o` and all it holds are shapes in clips, with no layer of their own to make: a colour
// transform that leaves alpha as it is gives the same pixels applied to each shape's colours.
bool plainShapes(const DisplayObject& o, bool top) {
    if (!o.filters().empty() || o.cached() || o.mask() || o.pose() ||
        (!top && !o.colorTransform().isIdentity()))
        return false;
    switch (o.type()) {
        case DisplayObject::Type::Clip:
        case DisplayObject::Type::Button:
            for (const auto& c : drawnChildren(o))
                if (c && !c->isMaskOfSomething() && !plainShapes(*c, false)) return false;
            return true;
        case DisplayObject::Type::Graphic:
            return std::holds_alternative<ShapeDef>(static_cast<const GraphicObject&>(o).graphic());
        case DisplayObject::Type::Text:
        case DisplayObject::Type::Bitmap:
            return false;
    }
    return false;
}

}  // namespace

TreeDrawer::TreeDrawer(RenderBackend& backend, CachePolicy& policy) : m_backend(backend), m_policy(policy) {}

void TreeDrawer::draw(const Stage& stage, const Frame& frame) {
    m_stageToDevice = frame.stageToDevice;
    m_drawable = frame.drawable;
    m_scale = std::sqrt(std::fabs(frame.stageToDevice.determinant()));
    const Root* root = stage.root();
    m_perspective = root ? root->perspective() : Perspective{};
    if (m_frame != frame.number) {
        endFrame();
        m_policy.beginFrame(frame.number, frame.target, frame.drawable);
        m_frame = frame.number;
    } else {
        m_policy.setDrawable(frame.drawable);
    }
    // What lies under an opaque piece that covers the whole pass is not drawn.
    m_cover = nullptr;
    if (root) findCover(*root, frame.stageToDevice, 1, frame.drawable.intersected(frame.target));
    m_root = root;
    auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-9; };
    const Projective& S = frame.stageToDevice;
    const Point far = S.map({Stage::Width, Stage::Height});
    m_wholePixels = S.upright() && whole(S.dx) && whole(S.dy) && whole(far.x) && whole(far.y);
    if (root) drawObject(Target{frame.target, true}, *root, frame.stageToDevice, 1);
    m_cover = nullptr;
}

namespace {

bool opaque(const Fill& f) {
    switch (f.kind) {
        case Fill::Kind::Solid:
            return (f.color >> 24) == 0xFF;
        case Fill::Kind::Linear:
        case Fill::Kind::Radial:
            return !f.stops.empty() && std::all_of(f.stops.begin(), f.stops.end(), [](const GradientStop& s) {
                return (s.color >> 24) == 0xFF;
            });
        case Fill::Kind::None:
            break;
    }
    return false;
}

// Whether an upright rectangle or rounded rectangle with an opaque fill covers all of `area` (a
// pixel in from its edges, where it is smoothed).
bool coversArea(const ShapeDef& s, const Projective& T, const PixelRect& area) {
    if ((s.kind != ShapeDef::Kind::Rect && s.kind != ShapeDef::Kind::RoundRect) || !opaque(s.fill))
        return false;
    const Rect& b = s.box;
    if (!(b.width > 0 && b.height > 0)) return false;
    auto inside = [&](const Rect& r) {
        const Rect d = T.mapRect(r);
        if (!isFinite(d)) return false;
        const PixelRect px{
            static_cast<int>(std::ceil(d.x)) + 1, static_cast<int>(std::ceil(d.y)) + 1,
            static_cast<int>(std::floor(d.x + d.width)) - static_cast<int>(std::ceil(d.x)) - 2,
            static_cast<int>(std::floor(d.y + d.height)) - static_cast<int>(std::ceil(d.y)) - 2};
        return !px.isEmpty() && px.intersected(area) == area;
    };
    if (s.kind == ShapeDef::Kind::Rect) return inside(b);
    const double r = std::clamp(s.radius, 0.0, std::min(b.width, b.height) / 2);
    return inside(adjusted(b, r, 0, -r, 0)) || inside(adjusted(b, 0, r, 0, -r));
}

}  // namespace

// The last piece in drawing order, among those drawn straight onto the frame, that covers all of
// `area` with opaque pixels: an upright, unfaded rectangle (or rounded one) of opaque fill.
void TreeDrawer::findCover(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                           const PixelRect& area) {
    if (!o.visible() || o.isMaskOfSomething() || area.isEmpty()) return;
    const double alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    if (alpha < 1 || !o.filters().empty() || !o.colorTransform().isIdentity() || o.cached() || o.mask() ||
        o.pose())
        return;  // nothing in it is opaque as it is, or it is drawn into a layer of its own
    const Projective T = localToParent(o, m_perspective) * parentToDevice;
    switch (o.type()) {
        case DisplayObject::Type::Clip:
        case DisplayObject::Type::Button:
            for (const auto& c : drawnChildren(o))
                if (c) findCover(*c, T, alpha, area);
            break;
        case DisplayObject::Type::Graphic:
            if (const auto* s = std::get_if<ShapeDef>(&static_cast<const GraphicObject&>(o).graphic()))
                if (T.upright() && coversArea(*s, T, area)) m_cover = &o;
            break;
        case DisplayObject::Type::Text:
        case DisplayObject::Type::Bitmap:
            break;
    }
}

void TreeDrawer::endFrame() {
    if (m_frame) m_policy.endFrame();
    m_frame = 0;
}

void TreeDrawer::drawObject(Target t, const DisplayObject& o, const Projective& parentToDevice,
                            double parentAlpha, bool asMask) {
    if (!asMask && (!o.visible() || o.isMaskOfSomething())) return;
    if (t.frame && m_cover && !asMask) {
        // Before the cover in drawing order and not holding it: under it. Its layers stay kept.
        bool holds = false;
        for (const DisplayObject* p = m_cover; p && !holds; p = p->parent()) holds = p == &o;
        if (!holds) {
            m_policy.hidden(o);
            return;
        }
        if (&o == m_cover) m_cover = nullptr;
    }
    const double alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    if (alpha <= 0) return;
    const Projective T = localToParent(o, m_perspective) * parentToDevice;
    if (!T.invertible()) return;
    // A pixel surface is its own kept picture: caching it would only copy it.
    const bool cache = o.cached() && m_policy.bitmapCaching() && o.type() != DisplayObject::Type::Bitmap;
    const ColorTransform& ct = o.colorTransform();
    if (!ct.isIdentity() && ct.am == 1 && ct.ao == 0 && m_colours.isIdentity() && plainShapes(o, true)) {
        m_colours = ct;
        drawContent(t, o, T, alpha);
        m_colours = ColorTransform{};
    } else if (!o.filters().empty() || !ct.isIdentity() || cache || o.mask()) {
        if (t.frame) m_cover = nullptr;  // the cover is inside: drawn with the rest of the layer
        drawLayered(t, o, T, alpha, false);
    } else if (m_colours.isIdentity() && m_policy.keepsWhole(o, T, alpha)) {
        if (t.frame) m_cover = nullptr;
        drawLayered(t, o, T, alpha, true);
    } else {
        drawContent(t, o, T, alpha);
    }
}

void TreeDrawer::drawContent(Target t, const DisplayObject& o, const Projective& T, double alpha) {
    switch (o.type()) {
        case DisplayObject::Type::Clip:
        case DisplayObject::Type::Button:
            drawChildren(t, o, T, alpha);
            break;
        case DisplayObject::Type::Graphic:
            m_cull = t.frame;
            drawGraphic(o, T, alpha);
            break;
        case DisplayObject::Type::Text: {
            m_cull = t.frame;
            const auto& f = static_cast<const TextField&>(o);
            if (!f.content().empty() && !culled(T, m_backend.textExtent(f.style(), f.content(), f.isHtml())))
                drawText(o, f.style(), f.content(), f.isHtml(), textKey(f.style(), f.content(), f.isHtml()),
                         T, alpha);
            record(o, "text", T.mapRect(f.style().box));
            break;
        }
        case DisplayObject::Type::Bitmap:
            drawBitmap(static_cast<const Bitmap&>(o), T, alpha);
            break;
    }
}

// The children in drawing order. The first children of the root, when none of them has changed
// for a while, are drawn as one opaque picture of the stage's white with them on it (the
// background and scenery under what moves), as the policy says; exactly the pixels drawing them
// one by one gives, so only where the stage lands on whole pixels.
void TreeDrawer::drawChildren(Target t, const DisplayObject& o, const Projective& T, double alpha) {
    const auto& kids = drawnChildren(o);
    std::size_t i = 0;
    if (t.frame && &o == m_root && m_wholePixels && kids.size() > 2) {
        // Every child is looked at, so that each one's time unchanged counts from when it began.
        std::vector<const DisplayObject*> run;
        bool prefix = true;
        for (const auto& c : kids) {
            prefix = prefix && c && m_policy.stableChild(*c);
            if (!prefix && c) m_policy.stableChild(*c);
            if (prefix) run.push_back(c.get());
        }
        if (run.size() >= 2 && drawRun(t, run, T)) i = run.size();
    }
    for (; i < kids.size(); ++i)
        if (kids[i]) drawObject(t, *kids[i], T, alpha);
}

// The first children of the root as one picture; false when they are to be drawn one by one.
bool TreeDrawer::drawRun(Target t, const std::vector<const DisplayObject*>& run, const Projective& T) {
    if (m_cover) {
        bool holds = false;
        for (const DisplayObject* p = m_cover; p && !holds; p = p->parent())
            holds = std::find(run.begin(), run.end(), p) != run.end();
        if (!holds) {
            for (const DisplayObject* m : run) m_policy.hidden(*m);
            return true;  // under the cover
        }
    }
    const CachePolicy::LayerPlan plan = m_policy.planRun(run, T, t.area);
    using Kind = CachePolicy::LayerPlan::Kind;
    if (plan.kind == Kind::Skip) return false;
    m_cover = nullptr;  // inside the run: drawn with the picture
    if (plan.kind == Kind::Make) {
        record(*run.front(), "layer", toRect(plan.rect));
        if (!m_backend.beginPicture(plan.picture, plan.rect)) return false;
        m_backend.drawStageBackground(m_stageToDevice);
        m_policy.enterKeptWhole(*run.front(), true);
        for (const DisplayObject* m : run) drawObject(Target{plan.rect, false}, *m, T, 1);
        m_policy.leaveKeptWhole();
        m_backend.endPicture();
        m_policy.madeRun(*run.front(), plan, T);
    } else {
        record(*run.front(), "cached", toRect(plan.rect));
    }
    m_backend.drawPicture(plan.picture, plan.rect.x, plan.rect.y, Projective(), 1);
    return true;
}

void TreeDrawer::drawGraphic(const DisplayObject& o, const Projective& T, double alpha) {
    const GraphicDef& g = static_cast<const GraphicObject&>(o).graphic();
    if (const auto* s = std::get_if<ShapeDef>(&g)) {
        const Rect outline = m_backend.shapeOutline(*s);
        const double half = std::max(0.0, s->stroke.width / 2);
        const Rect extent = adjusted(outline, -half, -half, half, half);
        auto draw = [&](const Projective& M, double a) { m_backend.drawShape(*s, M, a, m_colours); };
        if (!culled(T, extent) &&
            !drawKept(o, coloured(drawingOf('s', s), m_colours), T, extent, alpha, true, draw))
            draw(T, alpha);
        record(o, "shape", T.mapRect(outline));
    } else if (const auto* svg = std::get_if<SvgDef>(&g)) {
        drawSvg(o, *svg, T, alpha);
    } else if (const auto* img = std::get_if<ImageDef>(&g)) {
        if (!m_backend.drawImage(*img, T, alpha)) return;
        record(o, "image", T.mapRect(img->box));
    } else if (const auto* txt = std::get_if<TextDef>(&g)) {
        if (!txt->text.empty() && !culled(T, m_backend.textExtent(*txt, txt->text, txt->html)))
            drawText(o, *txt, txt->text, txt->html, drawingOf('t', txt), T, alpha);
        record(o, "text", T.mapRect(txt->box));
    }
}

void TreeDrawer::drawText(const DisplayObject& o, const TextDef& style, const std::string& content, bool html,
                          std::string drawing, const Projective& T, double alpha) {
    if (content.empty()) return;
    auto draw = [&](const Projective& M, double a) { m_backend.drawText(style, content, html, M, a); };
    if (!drawKept(o, std::move(drawing), T, m_backend.textExtent(style, content, html), alpha, false, draw))
        draw(T, alpha);
}

void TreeDrawer::drawSvg(const DisplayObject& o, const SvgDef& svg, const Projective& T, double alpha) {
    const std::optional<Rect> area = m_backend.svgArea(svg);
    if (!area) return;
    record(o, "svg", T.mapRect(*area));
    if (culled(T, *area)) return;
    auto draw = [&](const Projective& M, double a) { m_backend.drawSvg(svg, M, a); };
    if (!drawKept(o, drawingOf('v', &svg), T, *area, alpha, false, draw)) draw(T, alpha);
}

void TreeDrawer::drawBitmap(const Bitmap& b, const Projective& T, double alpha) {
    const auto& surface = b.surface();
    if (!surface || surface->width() <= 0 || surface->height() <= 0) return;
    m_backend.drawSurface(*surface, T, alpha);
    record(
        b, "bitmap",
        T.mapRect(Rect{0, 0, static_cast<double>(surface->width()), static_cast<double>(surface->height())}));
}

// True when a leaf drawn straight onto the frame lies outside the part of it that this pass draws
// (with a pixel or two for smoothing): nothing of it would show.
bool TreeDrawer::culled(const Projective& T, const Rect& extent) const {
    if (!m_cull || T.projects()) return false;
    const Rect mapped = T.mapRect(extent);
    return isFinite(mapped) && alignedRect(mapped).intersected(m_drawable.adjusted(-2, -2, 2, 2)).isEmpty();
}

// A leaf from the drawing kept at its device size, made first when there is none; false when it
// is to be drawn from its vectors.
bool TreeDrawer::drawKept(const DisplayObject& o, std::string drawing, const Projective& T,
                          const Rect& extent, double alpha, bool shape, const Leaf& draw) {
    const CachePolicy::LeafPlan plan =
        m_policy.planLeaf(o, std::move(drawing), T, extent,
                          shape ? CachePolicy::LeafKind::Shape : CachePolicy::LeafKind::Picture);
    switch (plan.kind) {
        case CachePolicy::LeafPlan::Kind::Vectors:
            return false;
        case CachePolicy::LeafPlan::Kind::Copy:
            break;
        case CachePolicy::LeafPlan::Kind::Make:
            if (!m_backend.beginPicture(plan.picture, plan.area)) return false;
            draw(plan.made, 1);
            m_backend.endPicture();
            m_policy.madeLeaf(plan);
            break;
    }
    m_backend.drawPicture(plan.picture, plan.x, plan.y, plan.transform, alpha);
    return true;
}

// The object drawn alone into a layer of device pixels, then coloured, filtered, kept (as the
// policy says) and cut by its mask.
void TreeDrawer::drawLayered(Target t, const DisplayObject& o, const Projective& T, double alpha,
                             bool keptWhole) {
    const int margin = o.filters().empty() ? 1 : m_backend.filterMargin(o.filters(), m_scale);
    const CachePolicy::LayerPlan plan = m_policy.planLayer(o, T, t.area, margin, keptWhole);
    using Kind = CachePolicy::LayerPlan::Kind;
    switch (plan.kind) {
        case Kind::Skip:
            return;
        case Kind::Scaled:
            record(o, "cached", toRect(plan.shown));
            m_backend.drawPicture(plan.picture, plan.x, plan.y, plan.transform, alpha);
            return;
        case Kind::Kept:
            record(o, "cached", toRect(plan.rect));
            break;
        case Kind::Make:
            record(o, "layer", toRect(plan.rect));
            if (!m_backend.beginPicture(plan.picture, plan.rect)) return;
            if (keptWhole) m_policy.enterKeptWhole(o);
            drawContent(Target{plan.rect, false}, o, T, 1);
            if (keptWhole) m_policy.leaveKeptWhole();
            m_backend.endPicture();
            if (!o.colorTransform().isIdentity()) m_backend.colourPicture(plan.picture, o.colorTransform());
            if (!o.filters().empty()) m_backend.filterPicture(plan.picture, o.filters(), m_scale);
            m_policy.madeLayer(o, plan, T, keptWhole);
            break;
    }
    const PixelRect at = plan.rect;
    const auto m = o.mask();
    if (!m) {
        m_backend.drawPicture(plan.picture, at.x, at.y, Projective(), alpha);
        return;
    }
    // Only the part of the layer that shows is cut: inside the target, inside the frame's clip
    // (after a stroke the window draws just the stroke's area) and, for a mask without a pose of
    // its own, inside the mask's bounds (with a pixel for smoothing).
    PixelRect part = at.intersected(t.area);
    if (!m->pose()) {
        const Rect maskBounds = m_stageToDevice.mapRect(m->boundsOnStage());
        part = isFinite(maskBounds) ? part.intersected(alignedRect(maskBounds).adjusted(-2, -2, 2, 2))
                                    : PixelRect{};
    }
    if (t.frame) part = part.intersected(m_drawable.adjusted(-1, -1, 1, 1));
    const PictureId cut = part.isEmpty() ? 0 : m_policy.newPicture();
    if (!cut || !m_backend.beginPicture(cut, part)) {
        record(o, "mask", toRect(at));
        return;
    }
    const Projective parent =
        m->parent() ? Projective::fromAffine(m->parent()->stageTransform()) : Projective();
    drawObject(Target{part, false}, *m, parent * m_stageToDevice, 1, true);
    m_backend.endPicture();
    record(o, "mask", toRect(at));
    m_backend.drawPictureMasked(plan.picture, at.x, at.y, cut, part, alpha);
    m_backend.releasePicture(cut);
}

}  // namespace tt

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
    if (root) drawObject(Target{frame.target, true}, *root, frame.stageToDevice, 1);
}

void TreeDrawer::endFrame() {
    if (m_frame) m_policy.endFrame();
    m_frame = 0;
}

void TreeDrawer::drawObject(Target t, const DisplayObject& o, const Projective& parentToDevice,
                            double parentAlpha, bool asMask) {
    if (!asMask && (!o.visible() || o.isMaskOfSomething())) return;
    const double alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    if (alpha <= 0) return;
    const Projective T = localToParent(o, m_perspective) * parentToDevice;
    if (!T.invertible()) return;
    // A pixel surface is its own kept picture: caching it would only copy it.
    const bool cache = o.cached() && m_policy.bitmapCaching() && o.type() != DisplayObject::Type::Bitmap;
    if (!o.filters().empty() || !o.colorTransform().isIdentity() || cache || o.mask()) {
        drawLayered(t, o, T, alpha, false);
    } else if (m_policy.keepsWhole(o, T, alpha)) {
        drawLayered(t, o, T, alpha, true);
    } else {
        drawContent(t, o, T, alpha);
    }
}

void TreeDrawer::drawContent(Target t, const DisplayObject& o, const Projective& T, double alpha) {
    switch (o.type()) {
        case DisplayObject::Type::Clip:
        case DisplayObject::Type::Button:
            for (const auto& c : drawnChildren(o)) {
                if (c) drawObject(t, *c, T, alpha);
            }
            break;
        case DisplayObject::Type::Graphic:
            drawGraphic(o, T, alpha);
            break;
        case DisplayObject::Type::Text: {
            const auto& f = static_cast<const TextField&>(o);
            drawText(o, f.style(), f.content(), f.isHtml(), textKey(f.style(), f.content(), f.isHtml()), T,
                     alpha);
            record(o, "text", T.mapRect(f.style().box));
            break;
        }
        case DisplayObject::Type::Bitmap:
            drawBitmap(static_cast<const Bitmap&>(o), T, alpha);
            break;
    }
}

void TreeDrawer::drawGraphic(const DisplayObject& o, const Projective& T, double alpha) {
    const GraphicDef& g = static_cast<const GraphicObject&>(o).graphic();
    if (const auto* s = std::get_if<ShapeDef>(&g)) {
        const Rect outline = m_backend.shapeOutline(*s);
        const double half = std::max(0.0, s->stroke.width / 2);
        auto draw = [&](const Projective& M, double a) { m_backend.drawShape(*s, M, a); };
        if (!drawKept(o, drawingOf('s', s), T, adjusted(outline, -half, -half, half, half), alpha, true,
                      draw))
            draw(T, alpha);
        record(o, "shape", T.mapRect(outline));
    } else if (const auto* svg = std::get_if<SvgDef>(&g)) {
        drawSvg(o, *svg, T, alpha);
    } else if (const auto* img = std::get_if<ImageDef>(&g)) {
        if (!m_backend.drawImage(*img, T, alpha)) return;
        record(o, "image", T.mapRect(img->box));
    } else if (const auto* txt = std::get_if<TextDef>(&g)) {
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

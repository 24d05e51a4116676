/*
 * Works out which device rectangles of a stage are due for redrawing, by comparing the display
 * tree with a record of how each object was last drawn. Asking for the changes walks the tree
 * without touching that record; reporting a finished drawing walks it again and writes the record.
 * Both walks share one routine, which first sets the perspective and scale that the bounds
 * calculations read. Explicitly requested areas are gathered between drawings and added to the
 * result. A changed view, changed overlays or a forgotten record gives no list at all, which
 * stands for redrawing everything.
 */
#include "damage_tracker.h"

#include <algorithm>
#include <cmath>

#include "drawn_children.h"
#include "look_hash.h"
#include "platform/display/bitmap.h"
#include "platform/display/graphic_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/surface.h"
#include "platform/display/text_field.h"
#include "pose_projection.h"
#include "render_backend.h"

namespace tt {

namespace {

constexpr int BoundsMargin = 2;  // device pixels around what an object draws
// Records of destroyed objects stay in m_seen until their address is looked up again or this many
// recording walks have passed.
constexpr std::uint64_t PruneEveryWrites = 256;

bool samePerspective(const Perspective& a, const Perspective& b) {
    return a.fieldOfView == b.fieldOfView && a.centre.x == b.centre.x && a.centre.y == b.centre.y;
}

// Objects drawn as one piece: leaves, and containers whose look depends on all of their content
// at once (filters spread it, a mask cuts it, a pose projects it).
bool drawnWhole(const DisplayObject& o) {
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
std::uint64_t ownLook(const DisplayObject& o) {
    std::uint64_t h = 0;
    hashIn(h, o.colorTransform());
    for (const auto& f : o.filters()) hashIn(h, f);
    // The mask counts here by identity alone; its movement and content are followed by maskLookOf.
    hashIn(h, static_cast<const void*>(o.mask().get()));
    hashIn(h, static_cast<std::uint64_t>(o.cached()));
    switch (o.type()) {
        case DisplayObject::Type::Graphic:
            hashIn(h, &static_cast<const GraphicObject&>(o).graphic());
            break;
        case DisplayObject::Type::Text: {
            const auto& t = static_cast<const TextField&>(o);
            // Doubling leaves the lowest bit free for the HTML flag: a text hash of 5 gives 10 as
            // plain text and 11 as HTML.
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

// Stays 0 without a mask. The mask's stage transform is included because a mask can move while the
// object it cuts keeps the same revision.
std::uint64_t maskLookOf(const DisplayObject& o) {
    std::uint64_t h = 0;
    if (const auto m = o.mask()) {
        hashIn(h, m->revision());
        const Affine a = m->stageTransform();
        for (double v : {a.a, a.b, a.c, a.d, a.tx, a.ty}) hashIn(h, v);
    }
    return h;
}

}  // namespace

DamageTracker::DamageTracker(RenderBackend& measures) : m_measures(measures) {}

DamageTracker::~DamageTracker() {
    if (m_stage) m_stage->removeChangeListener(*this);
}

void DamageTracker::watch(const Stage& stage) {
    // Watching the same stage again must keep the record, or the next drawing would be a full one.
    if (m_stage == &stage) return;
    stopWatching();
    stage.addChangeListener(*this);
    m_stage = &stage;
}

void DamageTracker::stopWatching() {
    if (m_stage) m_stage->removeChangeListener(*this);
    m_stage = nullptr;
    forget();
}

// Unlike stopWatching, this drops the pointer without calling back into the stage to unregister.
void DamageTracker::stageGone() {
    m_stage = nullptr;
    forget();
}

void DamageTracker::forget() {
    m_drawnOnce = false;
    m_seen.clear();
    m_masked.clear();
    // With m_everything set, changes() gives no list until a drawing is reported or clear() is
    // called.
    m_needs = m_everything = true;
}

void DamageTracker::areaChanged(const Rect& area) {
    if (area.isEmpty()) return;
    m_needs = true;
    // One rectangle holds every request, so distant ones also take in what lies between: 10 by 10
    // areas at (0, 0) and (90, 90) become one of 100 by 100.
    m_areas = m_areas.isEmpty() ? area : m_areas.united(area);
}

std::optional<Rect> DamageTracker::requestedArea() const {
    if (m_areas.isEmpty()) return std::nullopt;
    return m_areas;
}

bool DamageTracker::needsRedraw(std::uint64_t overlays) const {
    return m_needs || overlays != m_drawnOverlays;
}

void DamageTracker::clear() {
    m_needs = m_everything = false;
    m_areas = {};
}

std::optional<std::vector<PixelRect>> DamageTracker::changes(const Stage& stage, const Projective& toDevice,
                                                             std::uint64_t overlays) {
    // No list means redraw everything, whereas an empty list means that nothing differs.
    if (m_stage != &stage || m_everything || overlays != m_drawnOverlays) return std::nullopt;
    // Nothing is written here, so the record keeps describing the last reported drawing, and
    // asking again before the next one compares against the same state.
    Damage damage = track(stage, toDevice, false);
    if (damage.all) return std::nullopt;
    if (!m_areas.isEmpty()) {
        // Requested areas are in stage units and need the view's transform; the extra pixel on
        // each side covers blended edges.
        const Rect mapped = toDevice.mapRect(m_areas);
        if (isFinite(mapped)) damage.add(alignedRect(mapped).adjusted(-1, -1, 1, 1));
    }
    // The explicit move is needed because a member of a local variable would otherwise be copied
    // on return.
    return std::move(damage.rects);
}

// To be called after the drawing, with the transform and overlays it used: they become what the
// next comparison starts from. The damage found on this walk is discarded.
void DamageTracker::drawn(const Stage& stage, const Projective& toDevice, std::uint64_t overlays) {
    track(stage, toDevice, true);
    m_drawnOverlays = overlays;
    clear();
}

DamageTracker::Seen* DamageTracker::seenOf(const DisplayObject& o) {
    auto it = m_seen.find(&o);
    if (it == m_seen.end()) return nullptr;
    // A new object can be allocated at the address of a destroyed one; the expired owner tells
    // them apart, and the stale record is dropped.
    if (it->second.owner.lock().get() != &o) {
        m_seen.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Where an object draws, in its own units.
Rect DamageTracker::extentOf(const DisplayObject& o) {
    switch (o.type()) {
        case DisplayObject::Type::Graphic: {
            const GraphicDef& g = static_cast<const GraphicObject&>(o).graphic();
            if (const auto* sh = std::get_if<ShapeDef>(&g)) {
                // A stroke straddles the outline, so a width of 4 adds 2 on each side; a negative
                // width adds nothing.
                const double half = std::max(0.0, sh->stroke.width / 2);
                return adjusted(m_measures.shapeOutline(*sh), -half, -half, half, half);
            }
            if (const auto* svg = std::get_if<SvgDef>(&g)) return svg->box;
            if (const auto* img = std::get_if<ImageDef>(&g)) return img->box;
            if (const auto* txt = std::get_if<TextDef>(&g)) {
                if (txt->text.empty()) return {};
                // Text may run past its box, so the measured extent is joined to it.
                return bounding(txt->box, m_measures.textExtent(*txt, txt->text, txt->html));
            }
            return {};
        }
        case DisplayObject::Type::Text: {
            const auto& f = static_cast<const TextField&>(o);
            if (f.content().empty()) return {};
            return bounding(f.style().box, m_measures.textExtent(f.style(), f.content(), f.isHtml()));
        }
        case DisplayObject::Type::Bitmap: {
            const auto& sf = static_cast<const Bitmap&>(o).surface();
            return sf ? Rect{0, 0, static_cast<double>(sf->width()), static_cast<double>(sf->height())}
                      : Rect{};
        }
        case DisplayObject::Type::Clip:
        case DisplayObject::Type::Button:
            break;
    }
    // A container's extent is the union of its showing children, each mapped into the container's
    // units. A mask on the container does not shrink it, so the result may be larger than what is
    // seen.
    Rect r;
    for (const auto& c : drawnChildren(o)) {
        if (!c || !c->visible() || c->isMaskOfSomething() || c->alpha() <= 0) continue;
        const Rect e = extentOf(*c);
        if (!e.isEmpty()) r = bounding(r, localToParent(*c, m_perspective).mapRect(e));
    }
    return r;
}

PixelRect DamageTracker::deviceBounds(const DisplayObject& o, const Projective& T, Damage& damage) {
    if (T.projects()) {
        damage.all = true;  // a projection's bounds are not a mapped rectangle
        return {};
    }
    const Rect e = extentOf(o);
    if (e.isEmpty()) return {};
    const Rect mapped = T.mapRect(e);
    if (!isFinite(mapped)) return {};
    // The filters' spread is measured at the view's scale: a spread of 6 pixels gives a margin of
    // 8 with BoundsMargin.
    const int margin =
        BoundsMargin + (o.filters().empty() ? 0 : m_measures.filterMargin(o.filters(), m_scale));
    // Limiting the rectangle to a million pixels either side of the origin comes before the
    // conversion to whole pixels, which keeps huge mapped bounds within integer range.
    return alignedRect(intersected(mapped, Rect{-1e6, -1e6, 2e6, 2e6}))
        .adjusted(-margin, -margin, margin, margin);
}

DamageTracker::Placement DamageTracker::placementOf(const DisplayObject& o, const Projective& parentToDevice,
                                                    double parentAlpha) const {
    Placement p;
    // Alpha multiplies down the tree: a child at 0.5 in a parent at 0.5 is recorded at 0.25, so a
    // parent's fade changes the placement of what it holds.
    p.alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
    p.transform = localToParent(o, m_perspective) * parentToDevice;
    // A mask is not drawn itself, and a transform without an inverse flattens the object to
    // nothing.
    p.shown = o.visible() && !o.isMaskOfSomething() && p.alpha > 0 && p.transform.invertible();
    return p;
}

// The object's bounds as it is now, without comparing; remembered when `write`.
PixelRect DamageTracker::fresh(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                               bool write, Damage& damage) {
    const Placement at = placementOf(o, parentToDevice, parentAlpha);
    PixelRect bounds;
    // These raw child pointers serve as identities to match against later; they are not
    // dereferenced from the record.
    std::vector<std::pair<const DisplayObject*, PixelRect>> kids;
    if (at.shown) {
        if (drawnWhole(o)) {
            bounds = deviceBounds(o, at.transform, damage);
        } else {
            for (const auto& c : drawnChildren(o)) {
                if (!c) continue;
                const PixelRect b = fresh(*c, at.transform, at.alpha, write, damage);
                bounds = bounds.united(b);
                if (write) kids.emplace_back(c.get(), b);
            }
        }
    }
    // An object that does not show is recorded too, with empty bounds and no children. When it
    // shows again, compare() sees the change and measures its content afresh, so older records
    // below it are not relied on.
    if (write) remember(o, at, bounds, std::move(kids));
    return bounds;
}

void DamageTracker::remember(const DisplayObject& o, const Placement& at, const PixelRect& bounds,
                             std::vector<std::pair<const DisplayObject*, PixelRect>> kids) {
    Seen& r = m_seen[&o];
    r.owner = o.weak_from_this();
    r.revision = o.revision();
    r.transform = at.transform;
    r.alpha = at.alpha;
    r.shown = at.shown;
    r.look = ownLook(o);
    r.maskLook = maskLookOf(o);
    r.bounds = bounds;
    r.children = std::move(kids);
    // Masked objects are also listed apart, so that track() can check their masks even where the
    // tree walk stops early.
    if (o.mask()) m_masked[&o] = o.weak_from_this();
}

// The object's bounds as it is now, adding to `damage` where it differs from what was seen.
PixelRect DamageTracker::compare(const DisplayObject& o, const Projective& parentToDevice, double parentAlpha,
                                 bool write, Damage& damage) {
    Seen* was = seenOf(o);
    if (!was) {
        const PixelRect b = fresh(o, parentToDevice, parentAlpha, write, damage);
        damage.add(b);
        return b;
    }
    const Placement at = placementOf(o, parentToDevice, parentAlpha);
    // An equal revision ends the walk here, children included. This relies on an object's revision
    // changing whenever something beneath it does.
    if (was->revision == o.revision() && was->transform == at.transform && was->alpha == at.alpha &&
        was->shown == at.shown) {
        return was->bounds;
    }
    if (!at.shown || !was->shown || drawnWhole(o) || was->transform != at.transform ||
        was->alpha != at.alpha || was->look != ownLook(o)) {
        // The old bounds must be added before fresh(), which overwrites the record when writing.
        // Both places are due: an object moved from x = 10 to x = 50 has to be erased at the first
        // and drawn at the second.
        damage.add(was->bounds);
        const PixelRect b = fresh(o, parentToDevice, parentAlpha, write, damage);
        damage.add(b);
        return b;
    }
    // The same container in the same place: only what changed among its children.
    std::vector<std::pair<const DisplayObject*, PixelRect>> before = was->children;
    std::vector<std::pair<const DisplayObject*, PixelRect>> kids;
    PixelRect bounds;
    for (const auto& c : drawnChildren(o)) {
        if (!c) continue;
        const auto old =
            std::find_if(before.begin(), before.end(), [&](const auto& k) { return k.first == c.get(); });
        PixelRect b;
        if (old != before.end()) {
            // compare() adds the child's damage itself, whereas fresh() below only measures, so
            // there the caller adds the bounds.
            b = compare(*c, at.transform, at.alpha, write, damage);
            // Clearing the pointer marks the child as still present; entries left set after the
            // loop are children that went away, and their last bounds are due. The list is a copy,
            // so the record survives a walk that does not write.
            old->first = nullptr;
        } else {
            b = fresh(*c, at.transform, at.alpha, write, damage);
            damage.add(b);
        }
        bounds = bounds.united(b);
        if (write) kids.emplace_back(c.get(), b);
    }
    for (const auto& [gone, b] : before)
        if (gone) damage.add(b);
    // Recorded even when the bounds came out equal, since the new revision is what lets the next
    // walk stop early.
    if (write) remember(o, at, bounds, std::move(kids));
    return bounds;
}

DamageTracker::Damage DamageTracker::track(const Stage& stage, const Projective& toDevice, bool write) {
    Damage damage;
    const Root* root = stage.root();
    const Perspective persp = root ? root->perspective() : Perspective{};
    const bool sameView =
        m_drawnOnce && m_drawnView == toDevice && samePerspective(m_drawnPerspective, persp);
    // Under another view the old bounds are no longer in the same pixels, so comparing would mean
    // nothing.
    if (!sameView) damage.all = true;
    if (!root) return damage;
    // The perspective and scale must be set before the walk, as placementOf(), extentOf() and
    // deviceBounds() read them.
    m_perspective = persp;
    // The determinant is an area factor: doubling both axes gives 4, hence a scale of 2. A
    // mirrored view has a negative one, so its sign is dropped.
    m_scale = std::sqrt(std::fabs(toDevice.determinant()));
    // 1. Masks that moved or changed: what they cut is due where it was drawn.
    for (auto it = m_masked.begin(); it != m_masked.end();) {
        const auto owner = it->second.lock();
        Seen* was = owner ? seenOf(*owner) : nullptr;
        if (!was || !owner->mask()) {
            it = m_masked.erase(it);
            continue;
        }
        const std::uint64_t k = maskLookOf(*owner);
        if (k != was->maskLook) {
            damage.add(was->bounds);
            // Written directly because compare() may stop at the owner's unchanged revision and
            // never reach remember(); the same mask change would then be reported again after
            // every drawing.
            if (write) was->maskLook = k;
        }
        ++it;
    }
    // 2. The tree against what was drawn.
    if (sameView)
        compare(*root, toDevice, 1, write, damage);
    else if (write)
        fresh(*root, toDevice, 1, true, damage);
    // The view is stored together with the bounds measured under it, so the two always belong to
    // the same drawing.
    if (write) {
        m_drawnOnce = true;
        m_drawnView = toDevice;
        m_drawnPerspective = persp;
        if (++m_writes % PruneEveryWrites == 0)
            std::erase_if(m_seen, [](const auto& kv) { return kv.second.owner.expired(); });
    }
    return damage;
}

}  // namespace tt

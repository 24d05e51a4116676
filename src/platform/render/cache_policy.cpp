#include "cache_policy.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include "drawn_children.h"
#include "look_hash.h"
#include "platform/display/bitmap.h"
#include "platform/display/graphic_object.h"
#include "platform/display/surface.h"
#include "platform/display/text_field.h"

namespace tt {

namespace {

constexpr std::size_t BytesPerPixel = 4;
constexpr int MaxLeafSide = 8192;           // pixels
constexpr double MaxLeafPlace = 1e6;        // pixels from the device's origin
constexpr std::uint64_t ForgetAfter = 240;  // frames unseen
constexpr std::uint64_t PruneEvery = 64;    // frames

bool sameObject(const std::weak_ptr<const DisplayObject>& owner, const DisplayObject& o) {
    return owner.lock().get() == &o;
}

}  // namespace

std::size_t CachePolicy::ScaleUseHash::operator()(const ScaleUseKey& k) const {
    return std::hash<const void*>{}(k.object) ^ (std::hash<std::string>{}(k.drawing) << 1);
}

CachePolicy::CachePolicy(RenderBackend& backend) : m_backend(backend) {}

CachePolicy::~CachePolicy() = default;

void CachePolicy::release(PictureId id) {
    if (id) m_backend.releasePicture(id);
}

void CachePolicy::setBitmapCaching(bool on) {
    m_bitmapCaching = on;
    for (const auto& [o, layer] : m_layers) release(layer.picture);
    m_layers.clear();
}

void CachePolicy::setAutoCaching(bool on) {
    m_autoCaching = on;
    m_stability.clear();
}

void CachePolicy::beginFrame(std::uint64_t frame, const PixelRect& target, const PixelRect& drawable) {
    m_frame = frame;
    m_turnedPixels = 0;
    m_hidden.clear();
    m_target = target;
    m_drawable = drawable;
}

void CachePolicy::endFrame() {
    m_within.clear();
    // A layer drawn into a layer kept whole (or a run) that this drawing used is used too,
    // through it.
    auto usedNow = [&](const Layer& layer) {
        if (!layer.within) return false;
        if (layer.withinRun) {
            const auto in = m_runs.find(layer.within);
            return in != m_runs.end() && in->second.layer.frame == m_frame && in->second.layer.picture;
        }
        const auto in = m_layers.find(layer.within);
        return in != m_layers.end() && in->second.frame == m_frame && in->second.keptWhole &&
               in->second.picture;
    };
    for (bool more = true; more;) {
        more = false;
        for (auto* layers : {&m_layers}) {
            for (auto& [o, layer] : *layers) {
                if (layer.frame == m_frame || !usedNow(layer)) continue;
                layer.frame = m_frame;
                more = true;
            }
        }
        for (auto& [o, run] : m_runs) {
            if (run.layer.frame == m_frame || !usedNow(run.layer)) continue;
            run.layer.frame = m_frame;
            more = true;
        }
    }
    auto underHidden = [&](const Layer& layer) {
        if (m_hidden.empty()) return false;
        const auto owner = layer.owner.lock();
        for (const DisplayObject* p = owner.get(); p; p = p->parent())
            if (m_hidden.count(p)) return true;
        return false;
    };
    std::erase_if(m_layers, [&](auto& kv) {
        if (!kv.second.owner.expired() && (kv.second.frame == m_frame || underHidden(kv.second)))
            return false;
        release(kv.second.picture);
        return true;
    });
    // A run not drawn lets go of its picture; it is remembered a while, to count since when it holds.
    for (auto& [o, run] : m_runs) {
        Layer& layer = run.layer;
        if (layer.picture && (layer.owner.expired() || (layer.frame != m_frame && !underHidden(layer)))) {
            release(layer.picture);
            layer.picture = 0;
        }
    }
    m_keptWholePixels = 0;
    for (const auto& [o, layer] : m_layers)
        if (layer.keptWhole) m_keptWholePixels += layer.rect.pixels();
    for (const auto& [o, run] : m_runs)
        if (run.layer.picture) m_keptWholePixels += run.layer.rect.pixels();
    if (m_frame % PruneEvery == 0) {
        std::erase_if(m_scaleUses, [&](const auto& kv) { return kv.second.seen + ForgetAfter < m_frame; });
        std::erase_if(m_runs, [&](const auto& kv) {
            return !kv.second.layer.picture &&
                   (kv.second.seen + ForgetAfter < m_frame || kv.second.layer.owner.expired());
        });
        std::erase_if(m_childLooks, [&](const auto& kv) {
            return kv.second.seen + ForgetAfter < m_frame || kv.second.owner.expired();
        });
        std::erase_if(m_stability, [&](const auto& kv) {
            return kv.second.seen + ForgetAfter < m_frame || kv.second.owner.expired();
        });
    }
}

std::size_t CachePolicy::keptBytes() const {
    std::size_t bytes = m_leafBytes;
    for (const auto& [o, layer] : m_layers)
        if (layer.picture) bytes += static_cast<std::size_t>(layer.rect.pixels()) * BytesPerPixel;
    for (const auto& [o, run] : m_runs)
        if (run.layer.picture) bytes += static_cast<std::size_t>(run.layer.rect.pixels()) * BytesPerPixel;
    return bytes;
}

bool CachePolicy::stableChild(const DisplayObject& c) {
    if (!m_autoCaching || !m_bitmapCaching) return false;
    ChildLook& look = m_childLooks[&c];
    if (look.seen == m_frame && sameObject(look.owner, c)) return look.stable;  // found in an earlier pass
    const std::uint64_t key = lookKey(c, false);
    if (!sameObject(look.owner, c) || look.key != key) {
        look.owner = c.weak_from_this();
        look.key = key;
        look.since = m_frame;
    }
    look.seen = m_frame;
    look.stable = m_frame - look.since >= StableFrames;
    return look.stable;
}

CachePolicy::LayerPlan CachePolicy::planRun(const std::vector<const DisplayObject*>& members,
                                            const Projective& T, const PixelRect& area) {
    LayerPlan plan;
    if (members.size() < 2 || !T.upright()) return plan;
    std::uint64_t key = 0;
    for (const DisplayObject* m : members) {
        hashIn(key, m);
        hashIn(key, m_childLooks[m].key);
    }
    const DisplayObject& first = *members.front();
    Run& run = m_runs[&first];
    run.seen = m_frame;
    if (run.members != key || !sameObject(run.layer.owner, first)) {
        if (run.layer.picture) release(run.layer.picture);
        run = Run{};
        run.layer.owner = first.weak_from_this();
        run.members = key;
        run.since = m_frame;
        run.seen = m_frame;
    }
    // The same members for StableFrames drawings before a picture is made of them.
    if (m_frame - run.since < StableFrames) return plan;
    Layer& kept = run.layer;
    if (kept.picture && kept.transform == T && kept.rect == area) {
        kept.frame = m_frame;
        kept.within = m_within.empty() ? nullptr : m_within.back().object;
        kept.withinRun = !m_within.empty() && m_within.back().run;
        plan.kind = LayerPlan::Kind::Kept;
        plan.picture = kept.picture;
        plan.rect = kept.rect;
        return plan;
    }
    const PixelRect rect = area;
    if (rect.isEmpty()) return plan;
    if (m_keptWholePixels + rect.pixels() > KeptWholeBudget) return plan;
    if (kept.picture) release(kept.picture);
    kept.picture = 0;
    plan.kind = LayerPlan::Kind::Make;
    plan.picture = ++m_lastId;
    plan.rect = rect;
    return plan;
}

void CachePolicy::madeRun(const DisplayObject& first, const LayerPlan& plan, const Projective& T) {
    Layer& kept = m_runs[&first].layer;
    kept.transform = T;
    kept.rect = plan.rect;
    kept.picture = plan.picture;
    kept.frame = m_frame;
    kept.within = m_within.empty() ? nullptr : m_within.back().object;
    kept.withinRun = !m_within.empty() && m_within.back().run;
    m_keptWholePixels += plan.rect.pixels();
    fitLeaves(0);
}

// Everything an object's layer shows, apart from where the object itself stands (top) or, for
// what it holds, with it.
std::uint64_t CachePolicy::lookKey(const DisplayObject& o, bool top) const {
    std::uint64_t h = 0;
    hashIn(h, &o);
    if (!top) hashIn(h, o.revision());
    hashIn(h, o.colorTransform());
    for (const auto& f : o.filters()) hashIn(h, f);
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
            const auto& s = static_cast<const Bitmap&>(o).surface();
            hashIn(h, s.get());
            if (s) hashIn(h, s->revision());
            break;
        }
        case DisplayObject::Type::Button:
            hashIn(h, static_cast<std::uint64_t>(static_cast<const Button&>(o).state()));
            break;
        case DisplayObject::Type::Clip:
            break;
    }
    if (!top) {
        if (const auto m = o.mask()) hashIn(h, lookKey(*m, false));
    }
    for (const auto& c : drawnChildren(o)) {
        if (c) hashIn(h, lookKey(*c, false));
    }
    return h;
}

// A clip of several children whose content has not changed for StableFrames drawings is kept as
// one picture (while the pictures kept that way stay within KeptWholeBudget), and drawn afresh
// once it changes. Only upright and opaque: a kept picture then draws exactly what its children
// would.
bool CachePolicy::keepsWhole(const DisplayObject& o, const Projective& T, double alpha) {
    if (!m_autoCaching || !m_bitmapCaching || alpha != 1 || !T.upright()) return false;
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
    Stability& st = m_stability[&o];
    st.seen = m_frame;
    if (st.key != key || !sameObject(st.owner, o)) {
        st.key = key;
        st.since = m_frame;
        st.owner = o.weak_from_this();
        return false;
    }
    if (m_frame - st.since < StableFrames) return false;
    // A picture already kept goes on being used; a new one only within the budget, and only when
    // this drawing shows most of it (a small redrawn area draws less without it).
    auto kept = m_layers.find(&o);
    if (kept != m_layers.end() && kept->second.keptWhole && kept->second.picture) return true;
    if (m_keptWholePixels >= KeptWholeBudget) return false;
    const Rect mapped = T.mapRect(o.localBounds());
    if (!isFinite(mapped)) return false;
    const PixelRect rect = alignedRect(mapped).intersected(m_target);
    return !rect.isEmpty() && 2 * rect.intersected(m_drawable).pixels() >= rect.pixels();
}

CachePolicy::LayerPlan CachePolicy::planLayer(const DisplayObject& o, const Projective& T,
                                              const PixelRect& area, int margin, bool keptWhole) {
    LayerPlan plan;
    const Rect local = o.localBounds();
    if (local.isEmpty()) return plan;
    // Far beyond any screen (or not numbers at all, behind the viewer): keep within whole pixels.
    Rect mapped = T.mapRect(local);
    if (!isFinite(mapped)) return plan;
    mapped = intersected(mapped, Rect{-1e7, -1e7, 2e7, 2e7});
    const PixelRect bounds = alignedRect(mapped).adjusted(-margin, -margin, margin, margin);
    // A layer may reach a screen's size beyond the target, so that a kept layer survives moves;
    // a picture kept because it does not change holds only what shows.
    const PixelRect limit =
        keptWhole ? area : area.adjusted(-area.width, -area.height, area.width, area.height);
    PixelRect rect = bounds.intersected(limit);
    if (rect.pixels() > MaxLayerPixels) rect = bounds.intersected(area);
    if (rect.isEmpty()) return plan;
    bool clipped = rect != bounds;
    const bool projective = T.projects();
    const std::uint64_t look = lookKey(o, true);

    Layer& kept = m_layers[&o];
    const bool sameOwner = !kept.owner.expired() && sameObject(kept.owner, o);
    const bool have = sameOwner && kept.look == look && kept.picture;
    if (!kept.lastLinear.sameLinearPart(T)) {
        kept.lastLinear = T;
        kept.linearSince = m_frame;
    }
    // 1. While its scale changes (a zoom, a pulse), the layer kept is copied scaled; it is made
    //    afresh at the exact size once the scale has held for StableFrames frames.
    if (m_autoCaching && have && !projective && !o.mask() && T.upright() && kept.transform.upright() &&
        !kept.transform.sameLinearPart(T) && m_frame - kept.linearSince < StableFrames) {
        const double ratio = std::fabs(T.m11 / kept.transform.m11);
        if (ratio > 0.5 && ratio < 2 && kept.transform.invertible()) {
            kept.frame = m_frame;
            kept.within = m_within.empty() ? nullptr : m_within.back().object;
            kept.withinRun = !m_within.empty() && m_within.back().run;
            plan.kind = LayerPlan::Kind::Scaled;
            plan.picture = kept.picture;
            plan.x = kept.rect.x;
            plan.y = kept.rect.y;
            plan.transform = kept.transform.inverted() * T;
            plan.shown = alignedRect(T.mapRect(local));
            return plan;
        }
    }
    // 2. The same content, moved by whole pixels or not at all: the kept picture.
    if (have) {
        if (!projective && !clipped && !kept.clipped && kept.transform.sameLinearPart(T)) {
            plan.rect = kept.rect.translated(static_cast<int>(std::lround(T.dx - kept.transform.dx)),
                                             static_cast<int>(std::lround(T.dy - kept.transform.dy)));
        } else if (kept.transform == T && kept.rect == rect) {
            plan.rect = rect;
        }
        if (!plan.rect.isEmpty()) {
            kept.frame = m_frame;
            kept.within = m_within.empty() ? nullptr : m_within.back().object;
            kept.withinRun = !m_within.empty() && m_within.back().run;
            plan.kind = LayerPlan::Kind::Kept;
            plan.picture = kept.picture;
            return plan;
        }
    }
    // 3. Made afresh. Its content changed since it was last made, so it will not be kept for
    //    long: only as much of it as this drawing may change, when that is less than half of it
    //    (a small redrawn area inside a large masked or filtered clip). Made for the first time or
    //    for a new place, it is made whole so that the next drawings can copy it.
    const PixelRect visible = rect.intersected(m_drawable.adjusted(-margin, -margin, margin, margin));
    if (visible.isEmpty()) {
        kept.frame = m_frame;
        kept.within = m_within.empty() ? nullptr : m_within.back().object;
        kept.withinRun = !m_within.empty() && m_within.back().run;
        return plan;
    }
    if (sameOwner && kept.look != look && 2 * visible.pixels() < rect.pixels()) {
        rect = visible;
        clipped = true;
    }
    plan.kind = LayerPlan::Kind::Make;
    plan.picture = kept.picture ? kept.picture : ++m_lastId;
    plan.rect = rect;
    plan.clipped = clipped;
    plan.look = look;
    return plan;
}

void CachePolicy::madeLayer(const DisplayObject& o, const LayerPlan& plan, const Projective& T,
                            bool keptWhole) {
    Layer& kept = m_layers[&o];
    kept.owner = o.weak_from_this();
    kept.look = plan.look;
    kept.transform = T;
    kept.rect = plan.rect;
    kept.clipped = plan.clipped;
    kept.keptWhole = keptWhole;
    kept.picture = plan.picture;
    kept.frame = m_frame;
    kept.within = m_within.empty() ? nullptr : m_within.back().object;
    kept.withinRun = !m_within.empty() && m_within.back().run;
    fitLeaves(0);
}

// The drawing's name with its size and its place within its first pixel, to a quarter pixel, and
// the whole pixels it covers. False when it is empty, too large or too far away to keep.
bool CachePolicy::leafSlot(const std::string& drawing, const Rect& box, LeafSlot& slot) const {
    if (!(box.width > 0 && box.height > 0) || box.width > MaxLeafSide || box.height > MaxLeafSide)
        return false;
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || std::fabs(box.x) > MaxLeafPlace ||
        std::fabs(box.y) > MaxLeafPlace) {
        return false;
    }
    auto quarter = [](double v) { return static_cast<long>(std::lround(v * 4)); };
    const int ox = static_cast<int>(std::floor(box.x)), oy = static_cast<int>(std::floor(box.y));
    const Rect inside{box.x - ox, box.y - oy, box.width, box.height};
    slot.name = drawing + '|' + std::to_string(quarter(inside.x)) + ',' + std::to_string(quarter(inside.y)) +
                ',' + std::to_string(quarter(inside.width)) + ',' + std::to_string(quarter(inside.height));
    slot.area = {ox, oy, static_cast<int>(std::ceil(inside.x + inside.width)) + 1,
                 static_cast<int>(std::ceil(inside.y + inside.height)) + 1};
    return true;
}

CachePolicy::Leaf* CachePolicy::findLeaf(const std::string& name) {
    auto it = m_leaves.find(name);
    if (it == m_leaves.end()) return nullptr;
    m_leafUse.splice(m_leafUse.begin(), m_leafUse, it->second.use);
    return &it->second;
}

namespace {

// A turn with one scale for both axes, maybe mirrored: the one kind of turned transform whose
// drawing at a nearby angle, placed by whole pixels, shows what the transform shows.
struct Turn {
    double scale = 0;
    double angle = 0;  // radians
    bool mirrored = false;
};

std::optional<Turn> turnOf(const Projective& T) {
    if (!T.affine()) return std::nullopt;
    const double size = std::sqrt(std::fabs(T.determinant()));
    if (!std::isfinite(size) || size <= 0) return std::nullopt;
    const double tolerance = 1e-9 * size;
    Turn t;
    t.scale = size;
    if (std::fabs(T.m11 - T.m22) <= tolerance && std::fabs(T.m12 + T.m21) <= tolerance) {
        t.angle = std::atan2(T.m12, T.m11);
    } else if (std::fabs(T.m11 + T.m22) <= tolerance && std::fabs(T.m12 - T.m21) <= tolerance) {
        t.mirrored = true;  // mirrored along x, then turned
        t.angle = std::atan2(-T.m12, -T.m11);
    } else {
        return std::nullopt;
    }
    return t;
}

// The turn drawn by the drawing of a turn: T with its angle on a grid of `steps` to the turn.
Projective turnOnGrid(const Projective& T, const Turn& t, int steps, long index) {
    const double a = 2 * std::numbers::pi * static_cast<double>(index) / steps;
    const double c = std::cos(a) * t.scale, s = std::sin(a) * t.scale;
    Projective made = t.mirrored ? Projective{-c, -s, 0, -s, c, 0, T.dx, T.dy, 1}
                                 : Projective{c, s, 0, -s, c, 0, T.dx, T.dy, 1};
    return made;
}

}  // namespace

// Leaves are drawn once at their size on the device and copied after that. An upright one (no
// turn, shear or projection) is made where it shows, to a quarter pixel. A turned picture or text
// with one scale for both axes is made at its angle on a grid fine enough that no point of it
// lands more than a quarter pixel away, and copied by whole pixels too: each angle a piece takes
// is drawn once, at most TurnedPixelsPerFrame new pixels of them in a drawing (until then its last
// drawing is copied through the turn that is left). A turned shape is kept so too once its angle
// has held for StableFrames drawings. Any other turned or sheared leaf (a shape that turns: a
// large one would fill as many pixels at every angle; a copy is cheaper than its vectors) is made
// upright at its size (in steps of about 3 %) and copied through the rest of its transform,
// smoothly. While an object's size changes (a zoom,
// a pulse) its last drawing is copied at the new size instead, and a drawing of the exact size is
// made once the size has held for StableFrames frames. A projection is drawn from its vectors.
CachePolicy::LeafPlan CachePolicy::planLeaf(const DisplayObject& o, std::string drawing, const Projective& T,
                                            const Rect& extent, LeafKind kind) {
    LeafPlan plan;
    if (!m_leafDrawings || T.projects()) return plan;
    const bool upright = T.upright();
    // One-off pictures (no caching from the content: the driver's and the tour's) draw turned
    // leaves from their vectors and every size exactly.
    if (!upright && !m_autoCaching) return plan;
    Projective made = T;  // the transform the drawing is made through
    double sx = T.m11, sy = T.m22;
    std::optional<Turn> turn = upright ? std::nullopt : turnOf(T);
    ScaleUse& use = m_scaleUses[ScaleUseKey{&o, drawing}];
    use.seen = m_frame;
    // A size found from a turned transform differs in its last bits from angle to angle.
    auto differ = [](double a, double b) {
        return std::fabs(a - b) > 1e-9 * std::max(std::fabs(a), std::fabs(b));
    };
    if (turn && kind == LeafKind::Shape) {
        // A shape is kept per angle only once its angle holds: while it turns, one upright drawing
        // serves every angle.
        if (std::fabs(use.angle - turn->angle) > 1e-9 || use.mirrored != turn->mirrored) {
            use.angle = turn->angle;
            use.mirrored = turn->mirrored;
            use.angleSince = m_frame;
        }
        if (m_frame - use.angleSince < StableFrames) turn.reset();
    }
    std::string turnKey;
    if (turn) {
        // The grid: 2 pi R steps to the turn, R the farthest corner of the leaf from its origin in
        // device pixels, rounded up to a power of two so that sizes close together share it.
        double reach = 0;
        for (const Point c : {Point{extent.x, extent.y}, Point{extent.x + extent.width, extent.y},
                              Point{extent.x, extent.y + extent.height},
                              Point{extent.x + extent.width, extent.y + extent.height}})
            reach = std::max(reach, std::hypot(c.x, c.y) * turn->scale);
        const double wanted = 2 * std::numbers::pi * reach / 0.5;
        const int steps =
            static_cast<int>(std::exp2(std::clamp(std::ceil(std::log2(std::max(wanted, 1.0))), 6.0, 20.0)));
        long index = std::lround(turn->angle / (2 * std::numbers::pi) * steps) % steps;
        if (index < 0) index += steps;
        made = turnOnGrid(T, *turn, steps, index);
        // The size as an upright drawing has it at no angle, so that turning through upright is
        // not taken for a change of size.
        sx = turn->mirrored ? -turn->scale : turn->scale;
        sy = turn->scale;
        turnKey = "|t" + std::to_string(steps) + ':' + std::to_string(index) + (turn->mirrored ? "m" : "");
    } else if (!upright) {
        const double size = std::sqrt(std::fabs(T.determinant()));
        if (!std::isfinite(size) || size <= 0) return plan;
        sx = std::pow(2.0, std::round(std::log2(size) * 24) / 24);
        sy = -1;
        made = Projective::scaling(sx, sx);
    }
    if (differ(use.sx, sx) || differ(use.sy, sy)) {
        use.sx = sx;
        use.sy = sy;
        use.since = m_frame;
    }
    // The size to six significant digits: sizes closer than that share a drawing.
    char scaleKey[64];
    char* end = scaleKey;
    *end++ = '|';
    if (!upright) *end++ = 'u';
    end = std::to_chars(end, scaleKey + 30, sx, std::chars_format::general, 6).ptr;
    if (upright) {
        *end++ = ',';
        end = std::to_chars(end, scaleKey + 62, sy, std::chars_format::general, 6).ptr;
    }
    std::string name;
    name.reserve(drawing.size() + static_cast<std::size_t>(end - scaleKey) + turnKey.size());
    name.append(drawing).append(scaleKey, end).append(turnKey);
    const Rect box = adjusted(made.mapRect(extent), -1, -1, 1, 1);
    const bool settling = m_autoCaching && !use.name.empty() && m_frame - use.since < StableFrames;
    const bool placed = upright || turn;  // made where it shows, copied by whole pixels
    const Projective copy = placed ? Projective() : made.inverted() * T;
    LeafSlot slot;
    const bool keepable = leafSlot(name, box, slot);
    if (Leaf* leaf = keepable ? findLeaf(slot.name) : nullptr) {
        use.name = name;
        use.box = box;
        use.transform = made;
        plan.kind = LeafPlan::Kind::Copy;
        plan.picture = leaf->picture;
        plan.x = slot.area.x;
        plan.y = slot.area.y;
        plan.transform = copy;
        return plan;
    }
    if (settling || (turn && keepable && m_turnedPixels + slot.area.pixels() > TurnedPixelsPerFrame)) {
        // The last drawing of this leaf, copied through what is left of the transform: while the
        // size settles, or when this drawing has made enough turned pictures already.
        LeafSlot before;
        Leaf* last = leafSlot(use.name, use.box, before) ? findLeaf(before.name) : nullptr;
        const double ratio = std::sqrt(std::fabs(T.determinant() / use.transform.determinant()));
        if (last && ratio > 0.5 && ratio < 2 && use.transform.invertible()) {
            plan.kind = LeafPlan::Kind::Copy;
            plan.picture = last->picture;
            plan.x = before.area.x;
            plan.y = before.area.y;
            plan.transform = use.transform.inverted() * T;
            return plan;
        }
    }
    if (!keepable) return plan;
    if (turn) m_turnedPixels += slot.area.pixels();
    plan.kind = LeafPlan::Kind::Make;
    plan.picture = ++m_lastId;
    plan.x = slot.area.x;
    plan.y = slot.area.y;
    plan.transform = copy;
    plan.area = slot.area;
    plan.made = made;
    plan.name = std::move(name);
    plan.slot = std::move(slot.name);
    plan.object = &o;
    plan.drawing = std::move(drawing);
    plan.box = box;
    return plan;
}

void CachePolicy::madeLeaf(const LeafPlan& plan) {
    const std::size_t bytes = static_cast<std::size_t>(plan.area.pixels()) * BytesPerPixel;
    fitLeaves(bytes);
    m_leafUse.push_front(plan.slot);
    m_leafBytes += bytes;
    Leaf& leaf = m_leaves[plan.slot];
    leaf.picture = plan.picture;
    leaf.bytes = bytes;
    leaf.use = m_leafUse.begin();
    auto use = m_scaleUses.find(ScaleUseKey{plan.object, plan.drawing});
    if (use != m_scaleUses.end()) {
        use->second.name = plan.name;
        use->second.box = plan.box;
        use->second.transform = plan.made;
    }
}

void CachePolicy::fitLeaves(std::size_t more) {
    const std::size_t layers = keptBytes() - m_leafBytes;
    while (!m_leafUse.empty() && layers + m_leafBytes + more > Budget) {
        auto last = m_leaves.find(m_leafUse.back());
        m_leafBytes -= last->second.bytes;
        release(last->second.picture);
        m_leaves.erase(last);
        m_leafUse.pop_back();
    }
}

}  // namespace tt

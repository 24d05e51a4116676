/*
 * Base of the display tree: an object owns its children through shared pointers and points back to
 * its parent and stage with raw ones. Transforms and bounds are not stored but worked out on
 * demand from position, scale and rotation, walking up the parents or down the children. Every
 * change to the tree goes through attachChild and detachChild, which keep the parent and stage
 * pointers in step. Setters end in markChanged, which carries the news up to the top of the tree
 * and to the stage.
 */
#include "display_object.h"

#include <algorithm>

#include "clip.h"
#include "root.h"
#include "stage.h"

namespace tt {

namespace {

// className returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoClass;

}  // namespace

DisplayObject::DisplayObject(Type type) : m_type(type) {}

// Children can outlive this object when someone else holds them, so their raw parent pointer must
// be cleared. The mask is held weakly and may already be gone.
DisplayObject::~DisplayObject() {
    if (auto m = m_mask.lock()) --m->m_maskUsers;
    for (auto& c : m_children) c->m_parent = nullptr;
}

const std::string& DisplayObject::className() const {
    return kNoClass;
}

Stage* DisplayObject::stage() const {
    return m_stage;
}

Root* DisplayObject::root() const {
    return m_stage ? m_stage->root() : nullptr;
}

// Writing the value already held returns before markChanged, so repeated writes do not raise any
// revision.
void DisplayObject::setX(double v) {
    if (m_x == v) return;
    m_x = v;
    markChanged();
}

void DisplayObject::setY(double v) {
    if (m_y == v) return;
    m_y = v;
    markChanged();
}

void DisplayObject::setPosition(double x, double y) {
    if (m_x == x && m_y == y) return;
    m_x = x;
    m_y = y;
    markChanged();
}

void DisplayObject::setScaleX(double v) {
    if (m_scaleX == v) return;
    m_scaleX = v;
    markChanged();
}

void DisplayObject::setScaleY(double v) {
    if (m_scaleY == v) return;
    m_scaleY = v;
    markChanged();
}

void DisplayObject::setRotation(double v) {
    if (m_rotation == v) return;
    m_rotation = v;
    markChanged();
}

void DisplayObject::setAlpha(double v) {
    if (m_alpha == v) return;
    m_alpha = v;
    markChanged();
}

void DisplayObject::setVisible(bool v) {
    if (m_visible == v) return;
    m_visible = v;
    markChanged();
}

double DisplayObject::width() const {
    return boundsInParent().width;
}

double DisplayObject::height() const {
    return boundsInParent().height;
}

// The scale comes from the unscaled local width, so the present scale plays no part: contents 50
// wide set to 100 give a scale of 2. Empty contents leave the scale alone, which also avoids
// dividing by zero.
void DisplayObject::setWidth(double w) {
    Rect b = localBounds();
    if (b.width <= 0) return;
    setScaleX(w / b.width);
}

void DisplayObject::setHeight(double h) {
    Rect b = localBounds();
    if (b.height <= 0) return;
    setScaleY(h / b.height);
}

// Poses are not compared, so every call counts as a change. The pose does not enter
// localTransform, and so not the bounds either.
void DisplayObject::setPose(std::optional<Matrix3D> pose) {
    m_pose = std::move(pose);
    markChanged();
}

void DisplayObject::setFilters(std::vector<Filter> filters) {
    m_filters = std::move(filters);
    markChanged();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (m_colorTransform == ct) return;
    m_colorTransform = ct;
    markChanged();
}

void DisplayObject::setCached(bool v) {
    if (m_cached == v) return;
    m_cached = v;
    markChanged();
}

// m_maskUsers counts the objects using this one as a mask; while it is above zero, the parent's
// bounds and hit tests skip it. Both the old and the new mask are marked, since their own parents
// are affected too.
void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& mask) {
    auto old = m_mask.lock();
    if (old == mask) return;
    if (old) {
        --old->m_maskUsers;
        old->markChanged();
    }
    m_mask = mask;
    if (mask) {
        ++mask->m_maskUsers;
        mask->m_maskedBy = weak_from_this();
        mask->markChanged();
    }
    markChanged();
}

Affine DisplayObject::localTransform() const {
    return Affine::fromParts(m_x, m_y, m_scaleX, m_scaleY, m_rotation);
}

// Applies the object's own transform first, then each parent's outwards; the order matters. With x
// 10 inside a parent at x 100 and scale 2, the local origin lands at 10, then at 120.
Affine DisplayObject::stageTransform() const {
    Affine t = localTransform();
    for (const DisplayObject* p = m_parent; p; p = p->m_parent) t = t.then(p->localTransform());
    return t;
}

Point DisplayObject::localToStage(Point p) const {
    return stageTransform().map(p);
}

Point DisplayObject::stageToLocal(Point p) const {
    Affine inv;
    // A scale of zero has no inverse; the result is then the origin, which callers cannot tell
    // from a real hit there.
    if (!stageTransform().invert(inv)) return {0, 0};
    return inv.map(p);
}

Rect DisplayObject::localBounds() const {
    Rect r;
    for (const auto& c : m_children) {
        if (!c->m_visible || c->m_maskUsers > 0) continue;
        r = r.united(c->boundsInParent());
    }
    return r;
}

Rect DisplayObject::boundsInParent() const {
    Rect b = localBounds();
    // Without contents the box shrinks to a point at the object's position, so callers still learn
    // where it is.
    if (b.isEmpty()) return {m_x, m_y, 0, 0};
    return localTransform().mapRect(b);
}

Rect DisplayObject::boundsOnStage() const {
    Rect b = localBounds();
    if (b.isEmpty()) {
        Point o = localToStage({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return stageTransform().mapRect(b);
}

DisplayObject* DisplayObject::child(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

Clip* DisplayObject::childClip(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name && c->m_type == Type::Clip) return static_cast<Clip*>(c.get());
    return nullptr;
}

void DisplayObject::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), m_children.size());
}

void DisplayObject::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    if (!child || child.get() == this) return;
    for (const DisplayObject* p = this; p; p = p->m_parent)
        if (p == child.get()) return;  // would make a cycle
    if (DisplayObject* old = child->m_parent) {
        auto& siblings = old->m_children;
        auto it = std::find(siblings.begin(), siblings.end(), child);
        if (it != siblings.end()) {
            std::size_t at = static_cast<std::size_t>(it - siblings.begin());
            // The index counts positions before the removal. Moving A to 2 in A, B, C takes A out,
            // lowers the index to 1 and gives B, A, C.
            if (old == this && at < index) --index;
            old->detachChild(at);
        }
    }
    attachChild(std::move(child), index);
}

void DisplayObject::removeChild(DisplayObject* child) {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i);
            return;
        }
    }
}

void DisplayObject::attachChild(std::shared_ptr<DisplayObject> child, std::size_t index) {
    index = std::min(index, m_children.size());
    DisplayObject* c = child.get();
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    c->m_parent = this;
    // Must be read before setStage overwrites the child's stage. A move within one stage also
    // counts as joining, because detachChild has cleared the pointer. Only the attached child gets
    // the event, not its descendants.
    bool joins = m_stage && !c->m_stage;
    c->setStage(m_stage);
    markChanged();
    if (joins && c->hasListener(EventType::Added)) {
        // A handler may remove the child again, which could drop its last owner during dispatch.
        auto keep = c->shared_from_this();
        PointerEvent e;
        e.type = EventType::Added;
        e.target = c;
        c->dispatch(e);
    }
}

void DisplayObject::detachChild(std::size_t index) {
    // The copy keeps the child alive after the erase, as the list may have held the last
    // reference.
    auto keep = m_children[index];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    keep->m_parent = nullptr;
    keep->setStage(nullptr);
    markChanged();
}

void DisplayObject::setStage(Stage* s) {
    // Stopping here relies on the descendants already having the same stage as this object.
    if (m_stage == s) return;
    m_stage = s;
    for (auto& c : m_children) c->setStage(s);
}

void DisplayObject::on(EventType type, const std::string& key, PointerHandler handler) {
    auto& list = m_listeners[type];
    for (const auto& l : list)
        if (l.first == key) return;
    list.emplace_back(key, std::move(handler));
}

void DisplayObject::off(EventType type, const std::string& key) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& l) { return l.first == key; }), list.end());
}

bool DisplayObject::hasListener(EventType type) const {
    auto it = m_listeners.find(type);
    return it != m_listeners.end() && !it->second.empty();
}

void DisplayObject::dispatch(PointerEvent& e) {
    auto it = m_listeners.find(e.type);
    if (it == m_listeners.end() || it->second.empty()) return;
    // Handlers may add or remove listeners, or drop this object: run a copy.
    auto handlers = it->second;
    // Unlike shared_from_this, this gives null instead of throwing when no shared pointer owns the
    // object.
    auto keep = weak_from_this().lock();
    Stage* onStage = m_stage;
    e.currentTarget = this;
    for (auto& [key, handler] : handlers) {
        // An object that was off the stage from the start runs all its handlers.
        if (onStage && m_stage != onStage) break;  // an earlier handler took this object off the display
        handler(e);
    }
}

bool DisplayObject::hitTestLocal(Point local) const {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        const DisplayObject& c = **it;
        if (!c.m_visible || c.m_maskUsers > 0) continue;
        Affine inv;
        // A child scaled to zero covers no area, so it cannot be hit.
        if (!c.localTransform().invert(inv)) continue;
        if (c.hitTestLocal(inv.map(local))) return true;
    }
    return false;
}

void DisplayObject::markChanged() {
    // Raising the ancestors too lets one look at a container's revision show a change anywhere
    // below it.
    for (DisplayObject* p = this; p; p = p->m_parent) ++p->m_revision;
    if (m_stage) m_stage->noteChange();
}

}  // namespace tt

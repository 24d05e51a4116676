/*
 * Builds the children of all four states once, from the symbol's placements, and afterwards swaps
 * which list is on display. The current state's list gives the bounds, while hits are tested
 * against the hit list in every state. Each list holds its own instances, even when one state
 * borrows another's placements.
 */
#include "button.h"

#include "clip.h"
#include "instance_factory.h"
#include "symbol.h"

namespace tt {

namespace {

std::vector<std::shared_ptr<DisplayObject>> build(const std::vector<Placement>& placements) {
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& p : placements) {
        auto o = createInstance(p, 1, nullptr);
        if (!o) continue;
        // A new clip stands at frame 0, without children, until a frame is entered.
        if (o->type() == DisplayObject::Type::Clip) static_cast<Clip*>(o.get())->playFrom(1);
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace

Button::Button(const SymbolDef& def) : DisplayObject(Type::Button), m_def(&def) {
    const auto& up = def.up;
    // With just up and down given, over shows up and hits test up; with just up and over, down
    // shows over.
    const auto& over = def.over.empty() ? up : def.over;
    const auto& down = def.down.empty() ? over : def.down;
    const auto& hit = def.hit.empty() ? up : def.hit;
    m_up = build(up);
    m_over = build(over);
    m_down = build(down);
    m_hit = build(hit);
    for (auto* list : {&m_up, &m_over, &m_down, &m_hit})
        for (auto& o : *list) o->setParent(this);
    mutableChildren() = m_up;
}

const std::string& Button::className() const {
    return m_def->name;
}

void Button::setState(State s) {
    if (s == m_state) return;
    // The old children leave the stage before the swap, while this list still reaches them.
    for (auto& c : mutableChildren()) c->setStage(nullptr);
    m_state = s;
    mutableChildren() = stateChildren(s);
    for (auto& c : mutableChildren()) c->setStage(stage());
    markChanged();
}

const std::vector<std::shared_ptr<DisplayObject>>& Button::stateChildren(State s) const {
    switch (s) {
    case State::Over:
        return m_over;
    case State::Down:
        return m_down;
    case State::Up:
        break;
    }
    return m_up;
}

Rect Button::localBounds() const {
    Rect r;
    for (const auto& c : children())
        if (c->visible()) r = r.united(c->boundsInParent());
    return r;
}

bool Button::hitTestLocal(Point local) const {
    for (const auto& c : m_hit) {
        Affine inv;
        // A child scaled to zero has no inverse and takes no hits.
        if (!c->localTransform().invert(inv)) continue;
        if (c->hitTestLocal(inv.map(local))) return true;
    }
    return false;
}

}  // namespace tt

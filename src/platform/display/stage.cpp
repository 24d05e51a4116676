/*
 * Runs the display tree: it starts the root, advances the playing clips on a tick and turns
 * pointer, finger and key input into events. For the main pointer, hitTest finds the target,
 * button states are updated, and deliver takes the event from the target up through its ancestors
 * and on to the stage's listeners. Extra fingers work buttons alone, without ancestors or stage
 * listeners. What lasts between calls, such as the pressed object, the buttons and the drag, is
 * held weakly in Impl, because handlers may remove objects. Methods therefore hold the target
 * while handlers run and check afterwards that it is still on this stage.
 */
#include "stage.h"

#include <algorithm>
#include <map>

#include "behaviour.h"
#include "button.h"
#include "clip.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"
#include "root.h"
#include "symbol.h"

namespace tt {

namespace {

using Listeners = std::vector<std::pair<std::string, PointerHandler>>;

// An object that fails this is passed over with its whole subtree, since hitIn returns before it
// looks at the children.
bool takesPointer(const DisplayObject& o) {
    return o.visible() && o.mouseEnabled() && !o.isMaskOfSomething();
}

// The object that receives the pointer at a point given in o's parent's coordinates: the deepest
// clip, button or text field whose drawn shape contains it. Graphic and bitmap leaves hand the
// pointer to their container.
DisplayObject* hitIn(DisplayObject& o, Point inParent, bool& leafHit) {
    // The second result: a null return with leafHit set means that a graphic or bitmap was hit and
    // the container one level up should answer with itself.
    leafHit = false;
    if (!takesPointer(o)) return nullptr;
    Affine inv;
    // A transform that can't be inverted, such as a scale of zero, leaves no area to hit.
    if (!o.localTransform().invert(inv)) return nullptr;
    Point local = inv.map(inParent);
    // The mask may sit elsewhere in the tree, so the point travels through stage coordinates into
    // the mask's own. Outside the mask neither the object nor its children can be hit.
    if (auto m = o.mask()) {
        Point inMask = m->stageToLocal(o.localToStage(local));
        if (!m->hitTestLocal(inMask)) return nullptr;
    }
    switch (o.type()) {
    case DisplayObject::Type::Graphic:
    case DisplayObject::Type::Bitmap:
        leafHit = o.hitTestLocal(local);
        return nullptr;
    case DisplayObject::Type::Button:
    case DisplayObject::Type::Text:
        return o.hitTestLocal(local) ? &o : nullptr;
    case DisplayObject::Type::Clip:
        break;
    }
    const auto& kids = o.children();
    // Goes from the last child back, so later siblings win. A leaf hit ends the search as well, so
    // a graphic shields the siblings before it.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        bool leaf = false;
        if (DisplayObject* hit = hitIn(**it, local, leaf)) return hit;
        if (leaf) return &o;
    }
    return nullptr;
}

template <class H>
void addKeyed(std::vector<std::pair<std::string, H>>& list, const std::string& key, H handler) {
    // The first handler under a key stays; a later one with the same key is dropped until the key
    // is removed.
    for (const auto& l : list)
        if (l.first == key) return;
    list.emplace_back(key, std::move(handler));
}

template <class H>
void removeKeyed(std::vector<std::pair<std::string, H>>& list, const std::string& key) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& l) { return l.first == key; }), list.end());
}

std::weak_ptr<DisplayObject> weakOf(DisplayObject* o) {
    return o ? o->weak_from_this() : std::weak_ptr<DisplayObject>();
}

// The key a finger holding `held` glides onto at `target`: another plain button of the same clip,
// one whose keys glide; else null.
Button* glideKey(const DisplayObject* held, DisplayObject* target) {
    if (!held || !target || target == held || target->type() != DisplayObject::Type::Button) return nullptr;
    DisplayObject* parent = target->parent();
    // The null check keeps two objects without a parent from passing as siblings, and the type
    // check must come before the cast to Clip below.
    if (!parent || parent != held->parent() || parent->type() != DisplayObject::Type::Clip) return nullptr;
    return static_cast<Clip*>(parent)->keysGlide() ? static_cast<Button*>(target) : nullptr;
}

}  // namespace

struct Stage::Impl {
    std::shared_ptr<Root> root;
    std::map<EventType, Listeners> listeners;
    std::vector<std::pair<std::string, KeyHandler>> keyListeners;
    // May be any kind of object, not just a button; a click needs the release to land on it again.
    std::weak_ptr<DisplayObject> pressed;
    struct Touch {
        std::weak_ptr<DisplayObject> first;  // the plain button the finger pressed
        std::weak_ptr<DisplayObject> held;   // the one it holds now: another key it glided onto
    };
    std::map<int, Touch> touches;  // extra finger -> its buttons
    // The button the main pointer holds down, kept while the pointer is elsewhere; overButton is
    // the one under the pointer now.
    std::weak_ptr<DisplayObject> downButton;
    std::weak_ptr<DisplayObject> overButton;
    std::weak_ptr<DisplayObject> dragged;
    Point dragOffset;  // object origin minus pointer, in the object's parent's coordinates
    // Keeps the log to one line for a chain of jumps.
    bool jumpCutLogged = false;
    std::vector<std::weak_ptr<DisplayObject>> tickList;
    std::vector<std::weak_ptr<DisplayObject>> restingLoops;

    void collectPlaying(DisplayObject& o) {
        if (o.type() == DisplayObject::Type::Clip) {
            auto& c = static_cast<Clip&>(o);
            // A clip with a single frame has nothing to advance. Adding the clip before visiting
            // its children gives the order that tick relies on.
            if (c.isPlaying() && c.frameCount() > 1) tickList.push_back(o.weak_from_this());
        }
        for (const auto& k : o.children()) collectPlaying(*k);
    }
};

namespace {

// The same test as collectPlaying, but it stops at the first clip that plays.
bool anyAnimating(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Clip) {
        const auto& c = static_cast<const Clip&>(o);
        if (c.isPlaying() && c.frameCount() > 1) return true;
    }
    for (const auto& k : o.children())
        if (anyAnimating(*k)) return true;
    return false;
}

}  // namespace

Stage::Stage(const SymbolLibrary& library, const BehaviourRegistry& registry, PlatformServices& services)
    : m_library(library), m_registry(registry), m_services(services), m_impl(std::make_unique<Impl>()) {}

Stage::~Stage() {
    // Others may still share the root after the stage is gone, so its pointer to the stage is
    // cleared.
    if (m_impl->root) m_impl->root->setStage(nullptr);
    // The member list is emptied first, so a listener that removes itself during stageGone doesn't
    // change the list being walked.
    for (ChangeListener* l : std::exchange(m_listeners, {})) l->stageGone();
}

void Stage::start() {
    if (m_impl->root) return;
    const SymbolDef* def = m_library.root();
    if (!def) {
        log("the content has no root symbol");
        return;
    }
    auto root = std::make_shared<Root>(*def);
    // The behaviour and the activities are in place before the root gets its stage, so they exist
    // when Added is dispatched. The first frame is entered only after that.
    if (const BehaviourEntry* e = m_registry.find(def->name)) root->setBehaviour(e->make(*root));
    for (const RootActivityEntry& a : m_registry.rootActivities())
        if (root->scene(a.scene)) root->attach(a.scene, a.make(*root));
    m_impl->root = root;
    root->setStage(this);
    requestRedraw();
    PointerEvent added;
    added.type = EventType::Added;
    added.target = root.get();
    root->dispatch(added);
    root->playFrom(1);
}

Root* Stage::root() const {
    return m_impl->root.get();
}

void Stage::tick() {
    ++m_ticks;
    if (!m_impl->root) return;
    // Parents come before their children; clips made during this tick are not in the list.
    auto& list = m_impl->tickList;
    list.clear();
    m_impl->collectPlaying(*m_impl->root);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto o = list[i].lock();
        // An earlier clip's advance may have destroyed this one or taken it off the stage. The
        // lock also keeps the clip alive during its own advance.
        if (!o || o->stage() != this) continue;
        static_cast<Clip&>(*o).advance();
    }
    list.clear();
}

bool Stage::isAnimating() const {
    return m_impl->root && anyAnimating(*m_impl->root);
}

// The clip waits here until the next press or key, when touched wakes it.
void Stage::loopRests(Clip& clip) { m_impl->restingLoops.push_back(clip.weak_from_this()); }

void Stage::touched() {
    m_touchTick = m_ticks;
    // The list is emptied before the clips are woken, so one that comes to rest again meanwhile
    // goes into a fresh list and waits for the next input.
    for (const auto& weak : std::exchange(m_impl->restingLoops, {})) {
        const auto o = weak.lock();
        if (o && o->stage() == this && o->type() == DisplayObject::Type::Clip)
            static_cast<Clip&>(*o).wakeFromRest();
    }
}

DisplayObject* Stage::hitTest(Point p) const {
    if (!m_impl->root) return nullptr;
    bool leaf = false;
    DisplayObject* hit = hitIn(*m_impl->root, p, leaf);
    return hit ? hit : (leaf ? m_impl->root.get() : nullptr);
}

namespace {

// Runs e on the target and its ancestors, then on the whole-stage listeners (when given). The
// path is fixed before any handler runs; an object that a handler took off the display is skipped.
void deliver(const Stage* stage, PointerEvent& e, DisplayObject* target, const Listeners* stageListeners) {
    // Shared pointers keep the whole path alive even when a handler drops an object from the tree.
    std::vector<std::shared_ptr<DisplayObject>> path;
    for (DisplayObject* o = target; o; o = o->parent()) path.push_back(o->shared_from_this());
    for (auto& o : path) {
        if (o->stage() != stage) continue;
        o->dispatch(e);
        if (e.propagationStopped) return;
    }
    if (!stageListeners || stageListeners->empty()) return;
    // A null currentTarget tells a handler that it runs for the stage and not for an object on the
    // path.
    e.currentTarget = nullptr;
    // Handlers may add or remove listeners, so a copy is walked: one removed during this event
    // still gets it, one added waits for the next. Stopping propagation counts only on the path
    // above, not between these listeners.
    auto copy = *stageListeners;
    for (auto& [key, handler] : copy) handler(e);
}

}  // namespace

// A key pressed by a finger that glided onto it: its down look and sound and its own press
// listeners (not its ancestors' or the stage's: the finger's press was delivered once).
void Stage::glideOnto(DisplayObject& from, Button& key, Point p) {
    // The cast needs from to be a button; the callers pass only the button the pointer or finger
    // holds.
    static_cast<Button&>(from).setState(Button::State::Up);
    key.setState(Button::State::Down);
    if (!key.def().downSound.empty() && m_services.sound) m_services.sound->play(key.def().downSound);
    PointerEvent e;
    e.type = EventType::Press;
    e.stage = p;
    e.target = &key;
    e.currentTarget = &key;
    key.dispatch(e);
}

DisplayObject* Stage::pointerPress(Point p) {
    touched();
    // Stored before the handlers run, because startDrag measures its offset from m_pointer.
    m_pointer = p;
    m_pointerInside = true;
    DisplayObject* target = hitTest(p);
    // Keeps the target alive through the handlers. weakOf covers the case where nothing was hit.
    auto keep = weakOf(target).lock();
    m_impl->pressed = keep;
    if (target && target->type() == DisplayObject::Type::Button) {
        auto* b = static_cast<Button*>(target);
        b->setState(Button::State::Down);
        m_impl->downButton = keep;
        m_impl->overButton = keep;
        if (!b->def().downSound.empty() && m_services.sound) m_services.sound->play(b->def().downSound);
    }
    PointerEvent e;
    e.type = EventType::Press;
    e.stage = p;
    e.target = target;
    deliver(this, e, target, &m_impl->listeners[EventType::Press]);
    // The caller gets null when a handler has taken the target off the stage.
    return keep && keep->stage() == this ? keep.get() : nullptr;
}

// The dragged object, if any, follows the pointer, keeping the offset it had at the press.
void Stage::followDrag(Point p) {
    if (auto d = m_impl->dragged.lock(); d && d->stage() == this) {
        // Positions are in the parent's coordinates, so the pointer is converted before the offset
        // is added.
        Point inParent = d->parent() ? d->parent()->stageToLocal(p) : p;
        d->setPosition(inParent.x + m_impl->dragOffset.x, inParent.y + m_impl->dragOffset.y);
    }
}

DisplayObject* Stage::pointerMove(Point p) {
    m_pointer = p;
    m_pointerInside = true;
    // The drag comes before the hit test, so the test sees the object where it is now.
    followDrag(p);
    DisplayObject* target = hitTest(p);
    auto keep = weakOf(target).lock();
    auto over = m_impl->overButton.lock();
    if (auto down = m_impl->downButton.lock(); down && down->stage() == this) {
        // The held button moves on to the new key, and both fields are set before glideOnto runs
        // handlers. The pressed object stays the first one, so a release on another key gives no
        // click.
        if (Button* key = glideKey(down.get(), target)) {
            m_impl->downButton = keep;
            m_impl->overButton = keep;
            glideOnto(*down, *key, p);
            // Makes the test below see no change, so the new key keeps its Down state.
            over = keep;
        }
    }
    if (over.get() != target) {
        // The cast holds because overButton is only ever set to buttons.
        if (over) static_cast<Button&>(*over).setState(Button::State::Up);
        m_impl->overButton.reset();
        if (target && target->type() == DisplayObject::Type::Button) {
            // Coming back to the button that is still held shows it down again; any other button
            // shows Over.
            bool pressedHere = m_impl->downButton.lock() == keep;
            static_cast<Button*>(target)->setState(pressedHere ? Button::State::Down : Button::State::Over);
            m_impl->overButton = keep;
        }
    }
    PointerEvent e;
    e.type = EventType::Move;
    e.stage = p;
    e.target = target;
    deliver(this, e, target, &m_impl->listeners[EventType::Move]);
    return keep && keep->stage() == this ? keep.get() : nullptr;
}

DisplayObject* Stage::pointerRelease(Point p) {
    m_pointer = p;
    m_pointerInside = true;
    followDrag(p);
    DisplayObject* target = hitTest(p);
    auto keep = weakOf(target).lock();
    if (auto down = m_impl->downButton.lock()) {
        // The held button springs back even when the release lands elsewhere: Over if the pointer
        // is on it, otherwise Up.
        static_cast<Button&>(*down).setState(down == keep ? Button::State::Over : Button::State::Up);
        m_impl->downButton.reset();
    }
    auto pressed = m_impl->pressed.lock();
    // Cleared before the handlers run, so one press serves one release.
    m_impl->pressed.reset();
    PointerEvent e;
    e.type = EventType::Release;
    e.stage = p;
    e.target = target;
    deliver(this, e, target, &m_impl->listeners[EventType::Release]);
    // A click needs press and release on the same object, which must still be on the stage after
    // the Release handlers.
    if (keep && pressed == keep && keep->stage() == this) {
        PointerEvent click;
        click.type = EventType::Click;
        click.stage = p;
        click.target = keep.get();
        // Click goes to the target and its ancestors only; the stage's listeners are left out.
        deliver(this, click, keep.get(), nullptr);
    }
    return keep && keep->stage() == this ? keep.get() : nullptr;
}

DisplayObject* Stage::touchPress(int id, Point p) {
    touched();
    // If this id is still in use, its earlier touch ends first, so that button doesn't stay down.
    touchCancel(id);
    DisplayObject* target = hitTest(p);
    // A finger that lands on anything but a button is not recorded, so its later moves and release
    // do nothing.
    if (!target || target->type() != DisplayObject::Type::Button) return nullptr;
    auto keep = target->shared_from_this();
    auto* b = static_cast<Button*>(target);
    b->setState(Button::State::Down);
    // Both start as the same button. Gliding changes held alone, which is how touchRelease tells
    // that the finger has moved to another key.
    m_impl->touches[id] = {keep, keep};
    if (!b->def().downSound.empty() && m_services.sound) m_services.sound->play(b->def().downSound);
    PointerEvent e;
    e.type = EventType::Press;
    e.stage = p;
    e.target = target;
    e.currentTarget = target;
    target->dispatch(e);
    return keep->stage() == this ? keep.get() : nullptr;
}

void Stage::touchMove(int id, Point p) {
    auto it = m_impl->touches.find(id);
    if (it == m_impl->touches.end()) return;
    auto button = it->second.held.lock();
    if (!button || button->stage() != this) return;
    DisplayObject* target = hitTest(p);
    if (Button* key = glideKey(button.get(), target)) {
        // The entry is updated before glideOnto, and the iterator is not used after it, since a
        // handler may end this touch. keepKey holds the key alive meanwhile.
        it->second.held = key->weak_from_this();
        auto keepKey = key->shared_from_this();
        glideOnto(*button, *key, p);
        return;
    }
    // Sliding off the button shows it up but keeps the touch, so sliding back shows it down again.
    static_cast<Button&>(*button).setState(target == button.get() ? Button::State::Down : Button::State::Up);
}

DisplayObject* Stage::touchRelease(int id, Point p) {
    auto it = m_impl->touches.find(id);
    if (it == m_impl->touches.end()) return nullptr;
    auto button = it->second.held.lock();
    // Read before the erase, which makes the iterator invalid. After a glide to another key this
    // is false: that key gets Release but no Click.
    const bool sameKey = it->second.first.lock() == button;
    m_impl->touches.erase(it);
    if (!button) return nullptr;
    static_cast<Button&>(*button).setState(Button::State::Up);
    if (button->stage() != this) return nullptr;
    // Tested before Release is dispatched, so the click depends on the layout the finger left, not
    // on what the handlers made of it.
    DisplayObject* target = hitTest(p);
    PointerEvent e;
    e.type = EventType::Release;
    e.stage = p;
    e.target = button.get();
    e.currentTarget = button.get();
    button->dispatch(e);
    if (sameKey && target == button.get() && button->stage() == this) {
        PointerEvent click;
        click.type = EventType::Click;
        click.stage = p;
        click.target = button.get();
        click.currentTarget = button.get();
        button->dispatch(click);
    }
    // Gives the button only when this release counted as a click and the button is still on the
    // stage.
    return sameKey && target == button.get() && button->stage() == this ? button.get() : nullptr;
}

// Ends a touch without Release or Click; an unknown id does nothing.
void Stage::touchCancel(int id) {
    auto it = m_impl->touches.find(id);
    if (it == m_impl->touches.end()) return;
    if (auto button = it->second.held.lock(); button && button->stage() == this)
        static_cast<Button&>(*button).setState(Button::State::Up);
    m_impl->touches.erase(it);
}

void Stage::pointerLeave() {
    m_pointerInside = false;
    if (auto over = m_impl->overButton.lock()) static_cast<Button&>(*over).setState(Button::State::Up);
    // downButton is kept, so a pointer that returns to the held button shows it down again.
    m_impl->overButton.reset();
    PointerEvent e;
    e.type = EventType::Leave;
    // Leaving brings no point of its own, so the event carries the last known one. With a null
    // target it reaches only the stage's listeners.
    e.stage = m_pointer;
    deliver(this, e, nullptr, &m_impl->listeners[EventType::Leave]);
}

void Stage::pointerEnter(Point p) {
    m_pointer = p;
    m_pointerInside = true;
    PointerEvent e;
    e.type = EventType::Enter;
    e.stage = p;
    deliver(this, e, nullptr, &m_impl->listeners[EventType::Enter]);
}

bool Stage::keyDown(KeyEvent e) {
    touched();
    // A copy, so that handlers may add or remove key listeners while it is walked.
    auto copy = m_impl->keyListeners;
    for (auto& [key, handler] : copy) {
        handler(e);
        if (e.propagationStopped) break;
    }
    // Tells the caller whether a handler asked for the key's default action to be dropped.
    return e.defaultPrevented;
}

void Stage::on(EventType type, const std::string& key, PointerHandler handler) {
    addKeyed(m_impl->listeners[type], key, std::move(handler));
}

void Stage::off(EventType type, const std::string& key) {
    removeKeyed(m_impl->listeners[type], key);
}

void Stage::onKey(const std::string& key, KeyHandler handler) {
    addKeyed(m_impl->keyListeners, key, std::move(handler));
}

bool Stage::hasKeyListener(const std::string& key) const {
    for (const auto& l : m_impl->keyListeners)
        if (l.first == key) return true;
    return false;
}

bool Stage::hasKeyListeners() const {
    return !m_impl->keyListeners.empty();
}

void Stage::requestRedraw() {
    for (ChangeListener* l : m_listeners) l->everythingChanged();
}

void Stage::requestRedraw(const Rect& area) {
    for (ChangeListener* l : m_listeners) l->areaChanged(area);
}

void Stage::redrawAfterEvent() {
    for (ChangeListener* l : m_listeners) l->drawAfterEvent();
}

// Adding a listener twice has no effect, so it gets one call for a change.
void Stage::addChangeListener(ChangeListener& listener) const {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end())
        m_listeners.push_back(&listener);
}

void Stage::removeChangeListener(ChangeListener& listener) const { std::erase(m_listeners, &listener); }

void Stage::startDrag(DisplayObject& object) {
    m_impl->dragged = object.weak_from_this();
    Point inParent = object.parent() ? object.parent()->stageToLocal(m_pointer) : m_pointer;
    // An object at x = 50 with the pointer at 60 gets the offset -10; when the pointer reaches
    // 100, followDrag puts it at 90.
    m_impl->dragOffset = {object.x() - inParent.x, object.y() - inParent.y};
}

void Stage::stopDrag() {
    m_impl->dragged.reset();
}

DisplayObject* Stage::dragging() const {
    auto d = m_impl->dragged.lock();
    // A dragged object that has left the stage counts as none, though it stays remembered until
    // stopDrag or a new drag.
    return d && d->stage() == this ? d.get() : nullptr;
}

bool Stage::enterJump() {
    // At depth 0 a new chain begins, which may log its own cut.
    if (m_jumpDepth == 0) m_impl->jumpCutLogged = false;
    if (m_jumpDepth >= MaxJumpDepth) {
        if (!m_impl->jumpCutLogged) {
            m_impl->jumpCutLogged = true;
            log("frame actions jump more than " + std::to_string(MaxJumpDepth) + " times in a row; the chain is cut");
        }
        // The depth goes up only when the result is true, so a refused jump has nothing to take
        // back.
        return false;
    }
    ++m_jumpDepth;
    return true;
}

void Stage::log(const std::string& line) const {
    // Without a host the line is dropped.
    if (m_services.host) m_services.host->log(line);
}

}  // namespace tt

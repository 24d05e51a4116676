#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "change_listener.h"
#include "events.h"
#include "geometry.h"

namespace tt {

class BehaviourRegistry;
class Button;
class Clip;
class DisplayObject;
class Root;
class SymbolLibrary;
struct PlatformServices;

// The 800 x 480 stage: owns the root, runs the timeline tick, dispatches pointer and key input,
// keeps the one dragged object, and tells its change listeners what changed.
//
// Pointer events go to the topmost visible, mouse-enabled object under the pointer whose drawn
// shape contains the point, then bubble through its ancestors, then reach the whole-stage
// listeners. For one tap: press, release, then click (only when press and release hit the same
// object).
class Stage {
public:
    static constexpr double Width = 800;
    static constexpr double Height = 480;

    Stage(const SymbolLibrary& library, const BehaviourRegistry& registry, PlatformServices& services);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Creates the root (its behaviour registers its actions) and the activities attached to it,
    // adds it to the display and enters its frame 1, playing.
    void start();
    Root* root() const;
    const SymbolLibrary& library() const { return m_library; }
    const BehaviourRegistry& registry() const { return m_registry; }
    PlatformServices& services() const { return m_services; }

    // One timeline frame: every playing clip advances one frame, parents before children; a clip
    // created during the tick does not also advance in it.
    void tick();
    std::uint64_t tickCount() const { return m_ticks; }
    // True while some clip on the display plays through more than one frame: the host's timer
    // need not run otherwise.
    bool isAnimating() const;

    // Ticks since the last touch (a press of the pointer or of a further finger, a key press), or
    // since the start. A loop that came to rest (Clip::restAfter) plays on at the next touch,
    // before the touch is handled.
    std::uint64_t ticksSinceTouch() const { return m_ticks - m_touchTick; }
    void loopRests(Clip& clip);

    // Input in stage coordinates.
    DisplayObject* pointerPress(Point p);
    DisplayObject* pointerMove(Point p);
    DisplayObject* pointerRelease(Point p);
    void pointerLeave();
    void pointerEnter(Point p);
    Point pointer() const { return m_pointer; }
    bool pointerInside() const { return m_pointerInside; }
    // Touch points other than the pointer (further fingers), by id. Such a finger presses and
    // releases the plain buttons it touches, as the pointer does: down look while held, the
    // button's sound on the press, and the button's own press, release and click listeners (the
    // click when it lifts over the same button). It reaches nothing else: not the button's
    // ancestors, no whole-stage listener, no drag, no object that is not a plain button.
    // touchCancel lets the finger's button up without a release.
    DisplayObject* touchPress(int id, Point p);  // the button pressed, or null
    void touchMove(int id, Point p);
    DisplayObject* touchRelease(int id, Point p);  // the button clicked, or null
    void touchCancel(int id);
    // Returns true when a listener cancelled the key's default action.
    bool keyDown(KeyEvent e);

    // Topmost object that takes the pointer at p, or null.
    DisplayObject* hitTest(Point p) const;

    // Whole-stage listeners (Press, Release, Move, Leave, Enter), keyed like object listeners.
    void on(EventType type, const std::string& key, PointerHandler handler);
    void off(EventType type, const std::string& key);
    // Application-wide key-down listeners, keyed by handler name.
    void onKey(const std::string& key, KeyHandler handler);
    bool hasKeyListener(const std::string& key) const;
    bool hasKeyListeners() const;

    // Dragging: at most one object follows the pointer, keeping the press offset, without bounds.
    void startDrag(DisplayObject& object);
    void stopDrag();
    DisplayObject* dragging() const;

    // Changes that show. Objects report their own visual changes (noteChange); code that draws
    // into a surface names the area it changed (stage units), which no object's change shows, or
    // asks for the whole stage; an input handler asks for the drawing to follow the event at
    // once. The stage keeps none of it: each change listener (the damage tracker of a target that
    // shows the stage) is told. Listening is not a change of the stage, hence const.
    void noteChange() {
        for (ChangeListener* l : m_listeners) l->objectChanged();
    }
    void requestRedraw();
    void requestRedraw(const Rect& area);
    void redrawAfterEvent();
    void addChangeListener(ChangeListener& listener) const;
    void removeChangeListener(ChangeListener& listener) const;

    // Jump-depth guard for nested frame actions (used by clips). A chain deeper than MaxJumpDepth
    // is cut (the jump does not happen) with one log line.
    static constexpr int MaxJumpDepth = 64;
    bool enterJump();
    void leaveJump() { --m_jumpDepth; }

    void log(const std::string& line) const;

private:
    void followDrag(Point p);
    void touched();
    void glideOnto(DisplayObject& from, Button& key, Point p);

    struct Impl;
    const SymbolLibrary& m_library;
    const BehaviourRegistry& m_registry;
    PlatformServices& m_services;
    std::unique_ptr<Impl> m_impl;
    Point m_pointer;
    bool m_pointerInside = true;
    mutable std::vector<ChangeListener*> m_listeners;
    std::uint64_t m_ticks = 0;
    std::uint64_t m_touchTick = 0;
    int m_jumpDepth = 0;
};

}  // namespace tt

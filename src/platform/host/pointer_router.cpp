/*
 * Passes pointer and touch input to the stage unless an overlay takes it or covers the stage. A
 * press sets one of two flags, swallowed by an overlay or down on the stage, and the moves and
 * release that follow obey it. Further fingers are tracked by id, so the stage hears of a finger's
 * moves and end only if it got its press.
 */
#include "pointer_router.h"

#include "platform/display/stage.h"
#include "platform/render/overlay.h"

namespace tt {

PointerRouter::PointerRouter(Stage& stage, const std::vector<Overlay*>& overlays)
    : m_stage(stage), m_overlays(overlays) {}

bool PointerRouter::onStage(Point p) { return p.x >= 0 && p.y >= 0 && p.x < Stage::Width && p.y < Stage::Height; }

bool PointerRouter::covered() const {
    for (const Overlay* o : m_overlays) {
        if (o->coversStage()) return true;
    }
    return false;
}

bool PointerRouter::backKey() {
    // Runs from the last overlay to the first, as press does, and stops at the first that takes
    // the key.
    for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) {
        if ((*it)->backKey()) return true;
    }
    return false;
}

void PointerRouter::press(Point p) {
    if (!onStage(p)) return;
    for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) {
        if ((*it)->pointerPress(p)) {
            m_swallowed = true;
            return;
        }
    }
    if (covered()) return;
    if (!m_stage.pointerInside()) m_stage.pointerEnter(p);
    m_down = true;
    m_stage.pointerPress(p);
}

void PointerRouter::move(Point p) {
    // A press that began on the stage keeps its moves even if an overlay covers the stage
    // meanwhile, so a drag goes on.
    if (m_swallowed || (covered() && !m_down)) return;
    if (onStage(p)) {
        if (!m_stage.pointerInside()) m_stage.pointerEnter(p);
        m_stage.pointerMove(p);
    } else if (m_stage.pointerInside()) {
        m_stage.pointerLeave();
    }
}

void PointerRouter::release(Point p) {
    if (m_swallowed) {
        m_swallowed = false;
        return;
    }
    // No press reached the stage, for instance because it fell in the margin or the stage was
    // covered.
    if (!m_down) return;
    m_down = false;
    m_stage.pointerRelease(p);
    // The stage takes a release as the pointer being on it; off the stage it has left again.
    if (!onStage(p) && m_stage.pointerInside()) m_stage.pointerLeave();
}

void PointerRouter::touchPress(int id, Point p) {
    if (!onStage(p) || covered()) return;
    m_touches.insert(id);
    m_stage.touchPress(id, p);
}

void PointerRouter::touchMove(int id, Point p) {
    if (m_touches.count(id)) m_stage.touchMove(id, p);
}

void PointerRouter::touchRelease(int id, Point p) {
    if (!m_touches.erase(id)) return;
    m_stage.touchRelease(id, p);
}

void PointerRouter::cancelTouches() {
    for (int id : m_touches) m_stage.touchCancel(id);
    m_touches.clear();
}

void PointerRouter::leaveWindow() {
    if (m_stage.pointerInside()) m_stage.pointerLeave();
}

}  // namespace tt

#pragma once

#include <set>
#include <vector>

#include "platform/display/geometry.h"

namespace tt {

class Overlay;
class Stage;

// Turns the window's pointer (in stage units, possibly in the margins) into stage input. Overlays
// see a press first and may take it; while one covers the stage the app gets no input. Leaving
// the stage area or the window is the pointer leaving the stage, and coming back re-enters it.
// A release always reaches the app when its press did, wherever it happens, so drags end.
class PointerRouter {
public:
    PointerRouter(Stage& stage, const std::vector<Overlay*>& overlays);

    void press(Point p);
    void move(Point p);
    void release(Point p);
    void leaveWindow();
    // Fingers other than the pointer: they reach the stage's plain buttons (see Stage::touchPress)
    // while no overlay covers the stage; a finger that an overlay covered at its press is ignored.
    void touchPress(int id, Point p);
    void touchMove(int id, Point p);
    void touchRelease(int id, Point p);
    void cancelTouches();
    // True when an overlay takes the Back key (it then must not reach the app).
    bool backKey();

    static bool onStage(Point p);

private:
    bool covered() const;

    Stage& m_stage;
    const std::vector<Overlay*>& m_overlays;
    bool m_down = false;       // the app has a press that is not released yet
    bool m_swallowed = false;  // an overlay took the press in progress
    std::set<int> m_touches;   // fingers other than the pointer that reached the stage
};

}  // namespace tt

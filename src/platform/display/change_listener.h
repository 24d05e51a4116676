#pragma once

#include "geometry.h"

namespace tt {

// Told of every change on a stage that may show, by the stage (Stage::addChangeListener). The
// damage tracker of each target that shows the stage listens, and answers what must be drawn
// again; the stage itself keeps no account of it. Calls come from inside property setters, frame
// actions and input handlers: a listener takes note and nothing more.
class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    // An object's look, place or children changed; where is found by comparing.
    virtual void objectChanged() = 0;
    // Pixels drawn into a surface changed within `area` (stage units), which no object shows.
    virtual void areaChanged(const Rect& area) = 0;
    virtual void everythingChanged() = 0;
    // The input being handled asks to be drawn at once, not at the next frame.
    virtual void drawAfterEvent() = 0;
    // The stage is going away; no call follows.
    virtual void stageGone() = 0;
};

}  // namespace tt

#pragma once

#include <memory>

namespace tt {

class BehaviourRegistry;
class DisplayObject;
struct Keyframe;
struct Placement;

// The transform and look of a placement on one frame of its parent (keys sampled, tweens applied).
struct PlacementLook {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
};
PlacementLook sampleKeys(const Placement& p, int parentFrame);
void applyLook(DisplayObject& o, const PlacementLook& look);

// Makes the object a placement shows on parentFrame: its name, look, filters, colour transform,
// pose and caching set. A clip gets its behaviour from the registry (when given) but has not
// entered a frame yet. A placement whose symbol is unresolved gives null.
std::shared_ptr<DisplayObject> createInstance(const Placement& p, int parentFrame, const BehaviourRegistry* registry);

}  // namespace tt

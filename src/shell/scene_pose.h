#pragma once

#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/graphic.h"

namespace tt {

// A fixed 3D pose and filter set of a root child of Scene 3, held while the child is shown.
struct ScenePose {
    const char* instance;
    Matrix3D matrix;  // column by column, translation in the fourth column
    std::vector<Filter> filters;
};

// The poses of __id0_ and __id1_, in that order; built on first use.
const std::vector<ScenePose>& scene3Poses();

}  // namespace tt

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"

namespace tt::test {

// A behaviour that logs "path@frame" on every frame of its clip ("root" for the root, names of
// the ancestors joined by dots otherwise), then runs the script registered for that entry.
struct RecorderLog {
    std::vector<std::string> entries;
    std::map<std::string, std::function<void(Clip&)>> scripts;  // "a@2" -> action
};

void registerRecorder(BehaviourRegistry& registry, const std::vector<std::string>& classes, RecorderLog& log);

}  // namespace tt::test

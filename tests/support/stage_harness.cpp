/*
 * Loads a library, builds a stage on it with the fake services and starts it, then offers
 * shortcuts to look up objects and drive time and pointer.
 */
#include "stage_harness.h"

#include <sstream>

namespace tt::test {

StageHarness::StageHarness(const std::string& fixture, const BehaviourRegistry& registry)
    : StageHarness(loadFixture(fixture, &registry), registry) {}

// The stage uses the library and the fakes, so both are declared before it: they are built first
// and destroyed last.
StageHarness::StageHarness(std::unique_ptr<SymbolLibrary> lib, const BehaviourRegistry& registry)
    : library(std::move(lib)), stage(*library, registry, fakes.services) {
    stage.start();
}

std::unique_ptr<StageHarness> StageHarness::fromText(const std::string& yaml, const BehaviourRegistry& registry) {
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<StageHarness>(new StageHarness(loadFixtureText(yaml, &registry), registry));
}

DisplayObject* StageHarness::find(const std::string& path) const {
    // An empty path yields the root itself, as the loop then reads no step.
    DisplayObject* o = stage.root();
    std::stringstream ss(path);
    std::string step;
    while (o && std::getline(ss, step, '/')) o = o->child(step);
    return o;
}

Clip* StageHarness::clip(const std::string& path) const {
    // Null also when the object exists but is not a clip.
    DisplayObject* o = find(path);
    return o && o->type() == DisplayObject::Type::Clip ? static_cast<Clip*>(o) : nullptr;
}

void StageHarness::tick(int n) {
    for (int i = 0; i < n; ++i) stage.tick();
}

DisplayObject* StageHarness::tap(double x, double y) {
    // The result is the object hit by the press, whatever the release hits.
    DisplayObject* target = stage.pointerPress({x, y});
    stage.pointerRelease({x, y});
    return target;
}

}  // namespace tt::test

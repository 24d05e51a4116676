#pragma once

#include <memory>
#include <string>

#include "fake_services.h"
#include "fixtures.h"
#include "platform/display/behaviour.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"

namespace tt::test {

// A started stage over a fixture, with recording fakes:
//
//     BehaviourRegistry registry;            // add the behaviours under test first
//     StageHarness h("timeline_basic.yaml", registry);
//     h.stage.tick();
//     h.tap(100, 100);
//     EXPECT_EQ(h.fakes.sound.events, ...);
//
// The fixture must load (the test fails otherwise) and name a root. The registry must outlive the
// harness.
class StageHarness {
public:
    StageHarness(const std::string& fixture, const BehaviourRegistry& registry);
    // For YAML given inline.
    static std::unique_ptr<StageHarness> fromText(const std::string& yaml, const BehaviourRegistry& registry);

    Root& root() const { return *stage.root(); }
    // The object at a selector path of instance names from the root ("a/b"); null if absent.
    DisplayObject* find(const std::string& path) const;
    Clip* clip(const std::string& path) const;
    void tick(int n = 1);
    // Press and release at one point (the click follows when both hit the same object).
    DisplayObject* tap(double x, double y);

    std::unique_ptr<SymbolLibrary> library;
    FakeServices fakes;
    Stage stage;

private:
    StageHarness(std::unique_ptr<SymbolLibrary> lib, const BehaviourRegistry& registry);
};

}  // namespace tt::test

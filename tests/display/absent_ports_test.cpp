// A port the app does not set (a test leaves it null) is skipped: behaviour code that plays, stops
// or logs, and a frame or a button that starts a sound, do nothing instead of failing.
#include <gtest/gtest.h>

#include "platform/display/family.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

// Frame 2 plays a sound, stops every sound and writes a log line, then counts the visit.
class Noisy : public Behaviour {
public:
    explicit Noisy(Clip& self) : Behaviour(self) {
        self.setFrameAction(2, [this] {
            playSound("beep");
            stopAllSounds();
            log("noisy");
            this->self().fields().setInt("visits", this->self().fields().getInt("visits") + 1);
        });
    }
};

constexpr const char* Yaml = R"(root: Board
symbols:
  - name: Board
    frames: 2
    sounds: {2: [beep]}
    layers:
      - {name: key, symbol: Key, x: 0, y: 0}
  - name: Key
    kind: button
    sound: beep
    up: [{shape: {rect: [0, 0, 100, 100], fill: "#000000"}}]
)";

TEST(AbsentPorts, SoundAndLogCallsAreSkipped) {
    BehaviourRegistry registry;
    registerBehaviour<Noisy>(registry, "Board");
    auto h = StageHarness::fromText(Yaml, registry);
    ASSERT_TRUE(h);
    h->fakes.services.sound = nullptr;
    h->fakes.services.host = nullptr;
    h->root().showFrame(2);
    h->tap(50, 50);
    EXPECT_EQ(h->root().fields().getInt("visits"), 1);
    EXPECT_TRUE(h->fakes.sound.events.empty());
    EXPECT_TRUE(h->fakes.host.logs.empty());
}

}  // namespace
}  // namespace tt::test

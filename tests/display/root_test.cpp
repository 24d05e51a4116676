// The root's scenes: absolute and scene-local frames, jumps with and without a scene, and the
// Added notification before the first frame.
#include <gtest/gtest.h>

#include "support/change_count.h"
#include "support/stage_harness.h"

namespace tt::test {
namespace {

// Logs the Added notification and every frame entry of the root, and stops on frame 1.
class RootLogger : public Behaviour {
public:
    RootLogger(Clip& self, std::vector<std::string>& log) : Behaviour(self) {
        self.on(EventType::Added, "added", [&log](PointerEvent&) { log.push_back("added"); });
        for (int f = 1; f <= self.frameCount(); ++f)
            self.setFrameAction(f, [&log, f] { log.push_back("frame " + std::to_string(f)); });
        self.setFrameAction(1, [this, &log] {
            log.push_back("frame 1");
            this->self().stop();
        });
    }
};

struct RootFixture : ::testing::Test {
    RootFixture() {
        registry.add({"Main", [this](Clip& c) -> std::unique_ptr<Behaviour> { return std::make_unique<RootLogger>(c, log); },
                      {}});
        h = std::make_unique<StageHarness>("root_scenes.yaml", registry);
    }
    std::vector<std::string> log;
    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> h;
};

TEST_F(RootFixture, AddedComesBeforeTheFirstFrame) {
    EXPECT_EQ(log, (std::vector<std::string>{"added", "frame 1"}));
    EXPECT_EQ(h->root().currentScene()->name, "Scene 1");
}

TEST_F(RootFixture, SceneAddressing) {
    Root& r = h->root();
    EXPECT_EQ(r.frameCount(), 7);
    EXPECT_EQ(r.absoluteFrame("Scene 2", 1), 4);
    EXPECT_EQ(r.absoluteFrame("Scene 9", 1), 0);
    r.showFrame("Scene 2", 3);
    EXPECT_EQ(r.frame(), 6);
    EXPECT_EQ(r.sceneLocalFrame(), 3);
    EXPECT_EQ(r.currentScene()->name, "Scene 2");
    EXPECT_NE(h->find("panel"), nullptr);
    r.showFrameInScene(1);  // the scene the playhead is in: Scene 2
    EXPECT_EQ(r.frame(), 4);
    EXPECT_EQ(h->find("panel"), nullptr);
    r.playFrom("Scene 1", 2);
    EXPECT_EQ(r.frame(), 2);
    EXPECT_TRUE(r.isPlaying());
    r.playFromInScene(3);
    EXPECT_EQ(r.frame(), 3);
    r.showFrame("menu");
    EXPECT_EQ(r.frame(), 5);
    EXPECT_EQ(r.currentLabel(), std::optional<std::string>("menu"));
}

TEST_F(RootFixture, UnknownSceneIsIgnoredWithOneLogLine) {
    h->fakes.host.logs.clear();
    h->root().showFrame("Scene 9", 1);
    EXPECT_EQ(h->root().frame(), 1);
    EXPECT_EQ(h->fakes.host.logs.size(), 1u);
}

TEST_F(RootFixture, PlayingAcrossAScenePassesIntoTheNext) {
    h->root().playFrom(3);
    h->tick();
    EXPECT_EQ(h->root().currentScene()->name, "Scene 2");
    EXPECT_EQ(h->root().sceneLocalFrame(), 1);
}

TEST_F(RootFixture, PerspectiveChangeAsksForARedraw) {
    ChangeCount changes(h->stage);
    h->root().setPerspective({55, {400, 240}});
    EXPECT_TRUE(changes.any());
    EXPECT_DOUBLE_EQ(h->root().perspective().fieldOfView, 55);
}

// A root layer marked to mirror stands at the stage's width minus its x while the root reads right
// to left (its picture mirrored too for "picture"), all through its keys; unmarked layers, and
// every layer while the root reads left to right, stand as placed. The root asks at each
// placement, so a language chosen later counts from the next child on.
TEST(RootMirror, MarkedLayersStandMirroredWhileTheRootReadsRightToLeft) {
    const std::string yaml = R"(
root: Main
symbols:
  - name: Main
    scenes:
      - {name: Scene 1, frames: 2}
      - {name: Scene 2, frames: 3}
    layers:
      - {name: place, symbol: Dot, scene: Scene 2, frames: [1, 3], x: 100, y: 40, mirror: place,
         keys: [{frame: 1, x: 100}, {frame: 3, x: 300}]}
      - {name: picture, symbol: Dot, scene: Scene 2, frames: [1, 3], x: 50, y: 60, scaleX: 2, mirror: picture}
      - {name: plain, symbol: Dot, scene: Scene 2, frames: [1, 3], x: 70, y: 80}
  - name: Dot
    layers:
      - {shape: {rect: [0, 0, 10, 10], fill: "#FF0000"}}
)";
    struct Case {
        bool rightToLeft;
        double place1, place3, pictureX, pictureScaleX;
    };
    for (const Case& c : {Case{true, 700, 500, 750, -2}, Case{false, 100, 300, 50, 2}}) {
        SCOPED_TRACE(c.rightToLeft ? "right to left" : "left to right");
        BehaviourRegistry registry;
        auto h = StageHarness::fromText(yaml, registry);
        ASSERT_TRUE(h);
        const bool reads = c.rightToLeft;
        h->root().setReadsRightToLeft([reads] { return reads; });
        h->root().showFrame("Scene 2", 1);
        EXPECT_DOUBLE_EQ(h->find("place")->x(), c.place1);
        EXPECT_DOUBLE_EQ(h->find("place")->y(), 40);
        EXPECT_DOUBLE_EQ(h->find("picture")->x(), c.pictureX);
        EXPECT_DOUBLE_EQ(h->find("picture")->scaleX(), c.pictureScaleX);
        EXPECT_DOUBLE_EQ(h->find("plain")->x(), 70);
        h->root().showFrame("Scene 2", 3);
        EXPECT_DOUBLE_EQ(h->find("place")->x(), c.place3);
    }
}

}  // namespace
}  // namespace tt::test

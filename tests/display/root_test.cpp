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

}  // namespace
}  // namespace tt::test

// The lamp in a page button is lit on the page that its button shows and on no other: a reading
// page button names its scene and frame, a section page button only its frame.
#include <gtest/gtest.h>

#include "platform/display/clip.h"
#include "shell/page_lamp.h"
#include "shell/shell_behaviours.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

// Scene 7 frames 3 to 5 each hold their own row: the reading page button of page 5
// (spritea2_1981) and a section page button of frame 5 (Symbol17copy13_2147), each with a lamp;
// a lamp outside any page button sits beside them. Scene 6 frame 5 holds the section button only.
const char* kYaml = R"(
root: Main
symbols:
  - name: Main
    scenes:
      - {name: Scene 6, frames: 6}
      - {name: Scene 7, frames: 6}
    layers:
      - {name: row, symbol: Row, scene: Scene 7, frames: [3, 3]}
      - {name: row, symbol: Row, scene: Scene 7, frames: [4, 4]}
      - {name: row, symbol: Row, scene: Scene 7, frames: [5, 5]}
      - {name: section, symbol: Symbol17copy13_2147, scene: Scene 6, frames: [5, 5]}
  - name: Row
    layers:
      - {name: read, symbol: spritea2_1981}
      - {name: section, symbol: Symbol17copy13_2147, x: 100}
      - {name: loose, symbol: PageLamp_Test, x: 200}
  - name: spritea2_1981
    frames: 4
    layers:
      - {name: lamp, symbol: PageLamp_Test}
      - {name: a, symbol: Hit}
  - name: Symbol17copy13_2147
    layers:
      - {name: lamp, symbol: PageLamp_Test}
      - {name: a, symbol: Hit}
  - name: PageLamp_Test
    frames: 2
    layers:
      - {shape: {ellipse: [0, 0, 60, 60], fill: "#14B8A6"}}
  - name: Hit
    kind: button
    up: [{shape: {rect: [0, 0, 60, 60], fill: "#01FFFFFF"}}]
)";

TEST(PageLamp, LitOnThePageItsButtonShowsAndOffElsewhere) {
    BehaviourRegistry registry;
    registerShellBehaviours(registry);
    auto h = test::StageHarness::fromText(kYaml, registry);
    ASSERT_TRUE(h);
    struct Case {
        const char* scene;
        int frame;
        const char* lamp;
        int shown;  // 1 off, 2 lit; 0 absent
    };
    const Case cases[] = {
        {"Scene 7", 5, "row/read/lamp", 2},    {"Scene 7", 5, "row/section/lamp", 2},
        {"Scene 7", 5, "row/loose", 1},        {"Scene 7", 4, "row/read/lamp", 1},
        {"Scene 7", 4, "row/section/lamp", 1}, {"Scene 7", 3, "row/read/lamp", 1},
        {"Scene 6", 5, "section/lamp", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " frame " + std::to_string(c.frame) + ": " + c.lamp);
        h->root().showFrame(c.scene, c.frame);
        Clip* lamp = h->clip(c.lamp);
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->frame(), c.shown);
        EXPECT_FALSE(lamp->isPlaying());
    }
}

}  // namespace
}  // namespace tt

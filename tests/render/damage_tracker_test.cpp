// The damage tracker turns what a stage reports into what a target must draw again.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/behaviour.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/qpainter_backend.h"
#include "support/stage_harness.h"

namespace tt {
namespace {

using test::StageHarness;

constexpr double kScale = 2;
const Projective kView = Projective::scaling(kScale, kScale);

struct Tracked {
    Tracked() : harness(std::make_unique<StageHarness>("input_basic.yaml", registry)), damage(backend) {
        damage.watch(harness->stage);
    }
    Stage& stage() { return harness->stage; }

    BehaviourRegistry registry;
    std::unique_ptr<StageHarness> harness;
    QPainterBackend backend{"", {}};
    DamageTracker damage;
};

// Areas named by code add up to their union (an empty one adds nothing) until the target has
// drawn; a request to draw straight after the event is taken once.
TEST(DamageTracker, NamedAreasUniteUntilDrawn) {
    Tracked t;
    t.damage.clear();
    EXPECT_FALSE(t.damage.needsRedraw(0));
    t.stage().requestRedraw(Rect{10, 20, 30, 40});
    t.stage().requestRedraw(Rect{100, 5, 10, 10});
    t.stage().requestRedraw(Rect{0, 0, 0, 0});
    ASSERT_TRUE(t.damage.needsRedraw(0));
    ASSERT_TRUE(t.damage.requestedArea().has_value());
    EXPECT_EQ(t.damage.requestedArea()->x, 10);
    EXPECT_EQ(t.damage.requestedArea()->y, 5);
    EXPECT_EQ(t.damage.requestedArea()->width, 100);
    EXPECT_EQ(t.damage.requestedArea()->height, 55);
    t.damage.clear();
    t.stage().requestRedraw(Rect{1, 1, 1, 1});
    EXPECT_TRUE(t.damage.requestedArea().has_value());
    EXPECT_FALSE(t.damage.takeRedrawAfterEvent());
    t.stage().redrawAfterEvent();
    EXPECT_TRUE(t.damage.takeRedrawAfterEvent());
    EXPECT_FALSE(t.damage.takeRedrawAfterEvent());
}

// An object's change is noted without making the whole stage due, the areas named still add up,
// and a request without an area asks for the whole stage.
TEST(DamageTracker, ObjectChangesAreNotedApartFromNamedAreas) {
    Tracked t;
    t.damage.clear();
    t.stage().requestRedraw(Rect{10, 20, 30, 40});
    t.harness->find("box")->setX(t.harness->find("box")->x() + 1);
    EXPECT_TRUE(t.damage.needsRedraw(0));
    EXPECT_FALSE(t.damage.everythingRequested());
    ASSERT_TRUE(t.damage.requestedArea().has_value());
    EXPECT_EQ(t.damage.requestedArea()->width, 30);
    t.stage().requestRedraw();
    EXPECT_TRUE(t.damage.everythingRequested());
    t.damage.clear();
    EXPECT_FALSE(t.damage.everythingRequested());
    EXPECT_FALSE(t.damage.requestedArea().has_value());
}

// What is due after a drawing: a named area in device pixels (with a pixel for smoothing) beside
// the bounds of what moved; everything for the whole stage, other overlays or another view.
TEST(DamageTracker, ChangesSinceTheLastDrawing) {
    Tracked t;
    EXPECT_FALSE(t.damage.changes(t.stage(), kView, 0).has_value()) << "nothing drawn yet";
    t.damage.drawn(t.stage(), kView, 0);
    const auto none = t.damage.changes(t.stage(), kView, 0);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    t.stage().requestRedraw(Rect{10, 20, 30, 40});
    const auto area = t.damage.changes(t.stage(), kView, 0);
    ASSERT_TRUE(area.has_value());
    ASSERT_EQ(area->size(), 1u);
    EXPECT_EQ(area->front(), (PixelRect{19, 39, 62, 82}));

    t.harness->find("box")->setX(300);
    const auto moved = t.damage.changes(t.stage(), kView, 0);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->size(), 3u) << "where the box was, where it is, the named area";

    EXPECT_FALSE(t.damage.changes(t.stage(), kView, 1).has_value()) << "other overlays";
    EXPECT_TRUE(t.damage.needsRedraw(1));
    EXPECT_FALSE(t.damage.changes(t.stage(), Projective::scaling(3, 3), 0).has_value()) << "another view";
    t.stage().requestRedraw();
    EXPECT_FALSE(t.damage.changes(t.stage(), kView, 0).has_value()) << "the whole stage asked for";
    t.damage.drawn(t.stage(), kView, 0);
    const auto after = t.damage.changes(t.stage(), kView, 0);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->empty());
    EXPECT_FALSE(t.damage.needsRedraw(0));
}

// A stage that goes first leaves the tracker watching nothing (it must not reach the stage again)
// and everything due.
TEST(DamageTracker, OutlivesItsStage) {
    Tracked t;
    t.damage.drawn(t.stage(), kView, 0);
    t.harness.reset();
    EXPECT_TRUE(t.damage.everythingRequested());
    t.damage.stopWatching();
}

}  // namespace
}  // namespace tt

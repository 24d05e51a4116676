#pragma once

#include "platform/display/change_listener.h"
#include "platform/display/stage.h"

namespace tt::test {

// Counts what a stage tells its change listeners from the moment it is made:
//
//     ChangeCount changes(h.stage);
//     h.find("box")->setX(3);
//     EXPECT_TRUE(changes.any());
struct ChangeCount : ChangeListener {
    explicit ChangeCount(const Stage& s) : stage(&s) { s.addChangeListener(*this); }
    ~ChangeCount() override {
        if (stage) stage->removeChangeListener(*this);
    }
    ChangeCount(const ChangeCount&) = delete;
    ChangeCount& operator=(const ChangeCount&) = delete;

    void objectChanged() override { ++objects; }
    void areaChanged(const Rect&) override { ++areas; }
    void everythingChanged() override { ++everything; }
    void drawAfterEvent() override { ++afterEvent; }
    void stageGone() override { stage = nullptr; }

    // Something that shows changed.
    bool any() const { return objects + areas + everything > 0; }

    const Stage* stage;
    int objects = 0;
    int areas = 0;
    int everything = 0;
    int afterEvent = 0;
};

}  // namespace tt::test

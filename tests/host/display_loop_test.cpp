#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "platform/host/display_loop.h"

namespace tt {
namespace {

// Runs a real event loop (one that sleeps when idle) for a while.
void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Counters {
    bool animating = false;
    bool dirty = false;
    int ticks = 0;
    int paints = 0;
};

DisplayLoop::Hooks hooksFor(Counters& c) {
    return {[&c] { ++c.ticks; }, [&c] { return c.animating; }, [&c] { return c.dirty; }, [&c] { ++c.paints; }};
}

// Nothing to do: no ticks and no drawing, however long the loop runs.
TEST(DisplayLoop, StillScreenCostsNothing) {
    Counters c;
    DisplayLoop loop(hooksFor(c));
    runEvents(300);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(c.paints, 0);
    EXPECT_EQ(loop.paintRequests(), 0u);
}

// A change asks for one drawing, and asks again only after that drawing is done.
TEST(DisplayLoop, OneDrawingPerChange) {
    Counters c;
    DisplayLoop loop(hooksFor(c));
    c.dirty = true;
    loop.sync();
    loop.sync();
    runEvents(50);
    EXPECT_EQ(c.paints, 1);
    c.dirty = false;
    loop.painted();
    runEvents(50);
    EXPECT_EQ(c.paints, 1);
    c.dirty = true;
    runEvents(50);
    EXPECT_EQ(c.paints, 2);
}

// While something animates the timeline ticks about 24 times a second; it stops when nothing does.
TEST(DisplayLoop, TicksOnlyWhileWanted) {
    Counters c;
    DisplayLoop loop(hooksFor(c));
    c.animating = true;
    loop.sync();
    runEvents(500);
    EXPECT_GE(c.ticks, 9);
    EXPECT_LE(c.ticks, 13);
    c.animating = false;
    runEvents(60);
    const int stopped = c.ticks;
    runEvents(300);
    EXPECT_EQ(c.ticks, stopped);
}

}  // namespace
}  // namespace tt

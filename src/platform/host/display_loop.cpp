/*
 * Drives ticks from a single-shot timer and requests drawings, both decided in sync by asking the
 * hooks. sync runs when the event dispatcher is about to block and after each tick; painted must
 * follow a requested drawing before another is requested.
 */
#include "display_loop.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace tt {

namespace {

constexpr qint64 PeriodNs = static_cast<qint64>(1e9 / DisplayLoop::FramesPerSecond);

}  // namespace

DisplayLoop::DisplayLoop(Hooks hooks) : m_hooks(std::move(hooks)) {
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { onTimer(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        m_blockConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { sync(); });
    }
}

DisplayLoop::~DisplayLoop() { disconnect(m_blockConnection); }

void DisplayLoop::sync() {
    const bool wantTicks = m_hooks.wantsTicks && m_hooks.wantsTicks();
    if (wantTicks && !m_timer.isActive()) {
        m_nextTickNs = m_clock.nsecsElapsed() + PeriodNs;
        schedule();
    } else if (!wantTicks && m_timer.isActive()) {
        m_timer.stop();
    }
    if (!m_paintPending && m_hooks.needsPaint && m_hooks.needsPaint()) {
        m_paintPending = true;
        ++m_paintRequests;
        if (m_hooks.paint) m_hooks.paint();
    }
}

void DisplayLoop::schedule() {
    const qint64 waitNs = std::max<qint64>(0, m_nextTickNs - m_clock.nsecsElapsed());
    // Rounds to the nearest millisecond: a full period of 41,666,666 ns waits 42 ms. The error
    // does not add up, because the deadline itself stays in nanoseconds.
    m_timer.start(static_cast<int>((waitNs + 500'000) / 1'000'000));
}

void DisplayLoop::onTimer() {
    ++m_ticks;
    if (m_hooks.tick) m_hooks.tick();
    // Keep to the 24-a-second grid; after a long stall start again from now rather than catch up.
    m_nextTickNs += PeriodNs;
    const qint64 now = m_clock.nsecsElapsed();
    if (m_nextTickNs < now - PeriodNs) m_nextTickNs = now + PeriodNs;
    // The single-shot timer is inactive by now. Rearming it here keeps the deadline just computed;
    // left to sync, a new one would be counted from the current time.
    if (m_hooks.wantsTicks && m_hooks.wantsTicks()) schedule();
    sync();
}

}  // namespace tt

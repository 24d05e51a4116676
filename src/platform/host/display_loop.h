#pragma once

#include <cstdint>
#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace tt {

// Ticks the timeline 24 times a second while anything wants ticks, and asks for one redraw when
// something changed. It looks just before the event loop goes to sleep, so input, downloads and
// ticks are all noticed, and a still screen costs nothing: no timer runs and nothing is drawn.
class DisplayLoop : public QObject {
public:
    static constexpr double FramesPerSecond = 24;

    struct Hooks {
        std::function<void()> tick;        // one timeline frame
        std::function<bool()> wantsTicks;  // something animates or counts ticks
        std::function<bool()> needsPaint;  // something changed since the last drawing
        std::function<void()> paint;       // ask for a drawing (it calls painted() when done)
    };

    explicit DisplayLoop(Hooks hooks);
    ~DisplayLoop() override;

    // Checks the hooks now: starts or stops the ticks and asks for a drawing if one is due.
    void sync();
    void painted() { m_paintPending = false; }

    std::uint64_t ticks() const { return m_ticks; }
    std::uint64_t paintRequests() const { return m_paintRequests; }

private:
    void onTimer();
    void schedule();

    Hooks m_hooks;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nextTickNs = 0;
    bool m_paintPending = false;
    std::uint64_t m_ticks = 0;
    std::uint64_t m_paintRequests = 0;
    QMetaObject::Connection m_blockConnection;
};

}  // namespace tt

#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace tt {

// Runs the real event loop (which sleeps when idle, as the app's does) for ms milliseconds, or
// until `done` holds; QTest's own waits never let the loop sleep, so the display loop would not
// see them.
inline bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void pause(int ms) {
    waitFor([] { return false; }, ms);
}

}  // namespace tt

/*
 * Waits in a test while Qt events keep being handled, sleeping 1 ms between rounds.
 */
#include "spin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tt::test {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // One last check, as the condition may have come true since the loop tested it.
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void spinFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

}  // namespace tt::test

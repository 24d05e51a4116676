// The baseline for start-up: a bare Qt window of the app's size that paints once. It prints the
// monotonic clock (nanoseconds) when that first drawing is done and quits, like bench_startup's
// app child, so both are measured the same way: from the process being started to the first frame.
#include <time.h>

#include <cstdio>

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

class BareWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(QPoint(0, 0), size()), QColor(24, 24, 32));
        p.end();
        if (m_done) return;
        m_done = true;
        std::printf("first-frame %lld\n", monotonicNs());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    BareWindow w;
    w.resize(1200, 720);
    w.show();
    return app.exec();
}

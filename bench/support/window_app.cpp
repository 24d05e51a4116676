/*
 * Runs the app in a real window for the benchmarks: construction loads, starts and shows it,
 * opening a scene ticks it until it settles, and the two queries turn an object's middle into a
 * screen point or test what a press there would hit.
 */
#include "window_app.h"

#include "bench_app.h"
#include "platform/display/display_object.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/host/stage_window.h"

namespace tt::bench {

WindowedApp::WindowedApp() : m_app(defaultOptions()) {
    // Returning here leaves m_session null, which ok() reports; screenPointOf() dereferences it,
    // so ok() comes first.
    if (!loadContent(m_app)) return;
    m_app.start();
    m_session = std::make_unique<WindowSession>(
        m_app.stage(), m_app.renderer(),
        WindowSession::Hooks{[this] { m_app.tick(); }, [this] { return m_app.wantsTicks(); }, [] {},
                             &m_app.surfaces()});
    m_session->show(false);
    runEventLoop(3000);
    m_app.stage().root()->fields().setInt("FrameLang", 2);
}

void WindowedApp::open(const char* scene, int frame) {
    m_app.stage().root()->showFrame(scene, frame);
    // The cap of 72 ticks ends the wait even when an animation loops forever.
    for (int i = 0; i < 72 && m_app.wantsTicks(); ++i) m_app.tick();
    runEventLoop(300);
}

QPoint WindowedApp::screenPointOf(const DisplayObject& object) const {
    StageWindow& w = m_session->window();
    const Rect r = object.boundsOnStage();
    const QPointF device = w.letterbox().stageToDevice().map(QPointF(r.x + r.width / 2, r.y + r.height / 2));
    // mapToGlobal() takes logical pixels: at a ratio of 2, device x 300 becomes 150.
    return w.mapToGlobal((device / w.devicePixelRatio()).toPoint());
}

bool WindowedApp::reachable(const DisplayObject& object) const {
    const Rect r = object.boundsOnStage();
    for (const DisplayObject* hit = m_app.stage().hitTest({r.x + r.width / 2, r.y + r.height / 2}); hit;
         hit = hit->parent())
        if (hit == &object) return true;
    return false;
}

}  // namespace tt::bench

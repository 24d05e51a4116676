#include "window_session.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>

#include "display_loop.h"
#include "platform/display/stage.h"
#include "platform/render/qimage_surface_factory.h"
#include "stage_window.h"

namespace tt {

WindowSession::WindowSession(Stage& stage, Renderer& renderer, Hooks hooks)
    : m_window(std::make_unique<StageWindow>(stage, renderer)) {
    // Qt's raster painter splits large fills and copies across the global thread pool; for the
    // app's frames the hand-offs cost more CPU than they save (a small animation woke a dozen
    // threads 24 times a second), so its painting stays on one helper thread.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    StageWindow* w = m_window.get();
    m_loop = std::make_unique<DisplayLoop>(DisplayLoop::Hooks{
        hooks.tick, hooks.wantsTicks, [w] { return w->needsPaint(); }, [w] { w->requestPaint(); }});
    DisplayLoop* loop = m_loop.get();
    w->onPainted = [loop] { loop->painted(); };
    w->onQuit = hooks.quit;
    if (QImageSurfaceFactory* surfaces = hooks.surfaces) {
        w->onDeviceScale = [surfaces](double scale) { surfaces->setResolution(scale); };
    }
}

WindowSession::~WindowSession() = default;

void WindowSession::show(bool fullScreen, bool kiosk) {
    // Half again the stage's size where the screen has room for it, else the stage's own size.
    QSize size(1200, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        if (room.width() < size.width() + 40 || room.height() < size.height() + 80) size = QSize(800, 480);
    }
    m_window->resize(size);
    if (kiosk)
        m_window->setKiosk(true);
    else if (fullScreen)
        m_window->showFullScreen();
    else m_window->show();
    m_loop->sync();
}

}  // namespace tt

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QColor>
#include <QRasterWindow>
#include <QRegion>

#include "letterbox.h"
#include "pointer_router.h"

namespace tt {

class Renderer;
class Stage;

// The app's one window: the stage scaled to fit with its aspect ratio kept and the margins
// filled, drawn at the device's real pixels. Mouse and the primary touch point are the stage's
// pointer; keys go to the stage (F11 toggles full screen, except in kiosk mode), and a Back key
// that no handler cancels asks to quit. It draws only when asked (update) or exposed, and then only the part
// of the window that changed.
class StageWindow : public QRasterWindow {
public:
    StageWindow(Stage& stage, Renderer& renderer);
    ~StageWindow() override;

    std::function<void()> onQuit;     // an unhandled Back
    std::function<void()> onPainted;  // after each drawing
    std::function<void(double)> onDeviceScale;  // device pixels per stage unit, when it changes
    QColor margin = QColor(24, 24, 32);

    // True when the stage or an overlay changed since the last drawing (the renderer's damage
    // tracker says).
    bool needsPaint() const;
    // Asks for a drawing of what changed since the last one (of the whole window when that is
    // not known); when nothing visible changed, the change is taken as drawn at once.
    void requestPaint();
    void toggleFullScreen();
    // Kiosk mode: full screen that F11 does not leave, and no pointer drawn over the stage. The
    // window system's own ways out (closing the window, switching tasks) stay.
    void setKiosk(bool on);
    bool kiosk() const { return m_kiosk; }
    Letterbox letterbox() const;
    std::uint64_t paints() const { return m_paints; }
    // Off: every drawing redraws the whole window, not only what changed (for measuring what
    // drawing only the changes saves).
    void setPartialRedraws(bool on) { m_partial = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    bool event(QEvent* event) override;

private:
    Point toStage(QPointF logical) const;
    // The part of the window (its own units) that differs from what was last drawn; nothing: all.
    std::optional<QRegion> changedRegion();
    // Draws at once, before the next event, when the input just delivered asked for it; only the
    // part of the window that changed when that is known.
    void paintAfterInput();

    Stage& m_stage;
    Renderer& m_renderer;
    PointerRouter m_pointer;
    std::uint64_t m_paints = 0;
    double m_scale = 0;
    int m_touchId = -1;
    bool m_partial = true;
    bool m_kiosk = false;
};

}  // namespace tt

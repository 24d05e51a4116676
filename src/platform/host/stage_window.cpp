#include "stage_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>

#include "key_mapping.h"
#include "platform/display/stage.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/renderer.h"

namespace tt {

StageWindow::StageWindow(Stage& stage, Renderer& renderer)
    : m_stage(stage), m_renderer(renderer), m_pointer(stage, renderer.overlays()) {
    setTitle("Tunetoy");
    setMinimumSize(QSize(200, 120));
    m_renderer.setTracksChanges(true);
    m_renderer.damage().watch(m_stage);
    m_renderer.setAutoCaching(true);
}

StageWindow::~StageWindow() {
    m_renderer.setTracksChanges(false);
    m_renderer.setAutoCaching(false);
}

Letterbox StageWindow::letterbox() const {
    const double ratio = devicePixelRatio();
    return Letterbox::fit(QSizeF(width() * ratio, height() * ratio), Stage::Width, Stage::Height);
}

Point StageWindow::toStage(QPointF logical) const { return letterbox().toStage(logical * devicePixelRatio()); }

bool StageWindow::needsPaint() const { return m_renderer.needsRedraw(); }

void StageWindow::toggleFullScreen() {
    if (m_kiosk) return;
    if (windowStates() & Qt::WindowFullScreen) showNormal();
    else showFullScreen();
}

void StageWindow::setKiosk(bool on) {
    m_kiosk = on;
    if (on) {
        setCursor(QCursor(Qt::BlankCursor));
        // Covering the screen by itself too: an X server without a window manager (a bare kiosk
        // session) does not act on the full-screen state.
        if (const QScreen* s = screen()) setGeometry(s->geometry());
        showFullScreen();
    } else {
        unsetCursor();
    }
}

std::optional<QRegion> StageWindow::changedRegion() {
    if (!m_partial) return std::nullopt;
    const std::optional<QRegion> device = m_renderer.changes(m_stage, letterbox().stageToDevice());
    if (!device) return std::nullopt;
    const double ratio = devicePixelRatio();
    QRegion logical;
    for (const QRect& r : *device) {
        logical += ratio == 1 ? r
                              : QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio)
                                    .toAlignedRect()
                                    .adjusted(-1, -1, 1, 1);
    }
    return logical & QRect(QPoint(0, 0), size());
}

void StageWindow::requestPaint() {
    const std::optional<QRegion> region = changedRegion();
    if (!region) {
        update();
    } else if (region->isEmpty()) {
        m_renderer.damage().clear();  // nothing that shows changed
        if (onPainted) onPainted();
    } else {
        update(*region);
    }
}

void StageWindow::paintAfterInput() {
    if (!m_renderer.damage().takeRedrawAfterEvent() || !needsPaint()) return;
    requestPaint();
    // The update request is handled now rather than when the event loop comes back round to it.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

void StageWindow::paintEvent(QPaintEvent* event) {
    // What changed after the drawing was asked for is drawn too, so that the window always shows
    // what the renderer remembers drawing.
    QRegion region = event->region();
    if (const std::optional<QRegion> more = changedRegion())
        region += *more;
    else
        region = QRect(QPoint(0, 0), size());
    QPainter p(this);
    p.setClipRegion(region);
    const Letterbox box = letterbox();
    if (box.scale != m_scale) {
        m_scale = box.scale;
        if (onDeviceScale) onDeviceScale(m_scale);
    }
    const double ratio = devicePixelRatio();
    // Margins around the stage, in the window's own units.
    const QRectF stage = box.stageArea(Stage::Width, Stage::Height);
    const QRectF logicalStage(stage.topLeft() / ratio, stage.size() / ratio);
    QRegion margins(QRect(QPoint(0, 0), size()));
    margins -= logicalStage.toAlignedRect().adjusted(1, 1, -1, -1);
    for (const QRect& r : margins) p.fillRect(r, margin);
    m_renderer.render(p, m_stage, box.stageToDevice());  // the damage tracker takes it as drawn
    ++m_paints;
    p.end();
    // Drawn beyond the area asked for: shown with the next flush.
    const QRegion extra = region - event->region();
    if (!extra.isEmpty()) update(extra);
    if (onPainted) onPainted();
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_pointer.press(toStage(e->position()));
    paintAfterInput();
}

void StageWindow::mouseMoveEvent(QMouseEvent* e) {
    m_pointer.move(toStage(e->position()));
    paintAfterInput();
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_pointer.release(toStage(e->position()));
    paintAfterInput();
}

void StageWindow::touchEvent(QTouchEvent* e) {
    // The primary point is the pointer; every other finger presses and releases the plain buttons
    // it touches (keys and pads) and nothing else. Taking the event stops the synthesized mouse.
    e->accept();
    for (const QEventPoint& point : e->points()) {
        const bool primary = m_touchId < 0
                                 ? e->type() == QEvent::TouchBegin && point.state() == QEventPoint::Pressed
                                 : point.id() == m_touchId;
        const Point at = toStage(point.position());
        if (!primary) {
            switch (point.state()) {
                case QEventPoint::Pressed:
                    m_pointer.touchPress(point.id(), at);
                    break;
                case QEventPoint::Updated:
                    m_pointer.touchMove(point.id(), at);
                    break;
                case QEventPoint::Released:
                    m_pointer.touchRelease(point.id(), at);
                    break;
                default:
                    break;
            }
            continue;
        }
        switch (point.state()) {
            case QEventPoint::Pressed:
                m_touchId = point.id();
                m_pointer.press(at);
                break;
            case QEventPoint::Updated: m_pointer.move(at); break;
            case QEventPoint::Released:
                m_pointer.release(at);
                m_touchId = -1;
                break;
            default: break;
        }
    }
    if (e->type() == QEvent::TouchCancel) {
        m_pointer.cancelTouches();
        if (m_touchId >= 0) {
            m_touchId = -1;
            m_pointer.leaveWindow();
        }
    }
    paintAfterInput();
}

void StageWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F11) {
        if (!e->isAutoRepeat()) toggleFullScreen();
        return;
    }
    KeyEvent key = keyEventFor(e->key(), e->text());
    const bool back = key.key == Key::Back;
    if (back && m_pointer.backKey()) return;
    const bool handled = m_stage.keyDown(std::move(key));
    if (back && !handled && onQuit && !m_kiosk) onQuit();  // kiosk mode: never left by a key
}

bool StageWindow::event(QEvent* e) {
    if (e->type() == QEvent::Leave) m_pointer.leaveWindow();
    return QRasterWindow::event(e);
}

}  // namespace tt

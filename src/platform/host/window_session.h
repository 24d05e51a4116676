#pragma once

#include <functional>
#include <memory>

namespace tt {

class DisplayLoop;
class QImageSurfaceFactory;
class Renderer;
class Stage;
class StageWindow;

// The window, its display loop and the app's ticks wired together for one run.
class WindowSession {
public:
    struct Hooks {
        std::function<void()> tick;        // one timeline frame of everything that counts ticks
        std::function<bool()> wantsTicks;
        std::function<void()> quit;        // an unhandled Back
        QImageSurfaceFactory* surfaces = nullptr;  // kept at the window's device scale
    };

    WindowSession(Stage& stage, Renderer& renderer, Hooks hooks);
    ~WindowSession();

    // Kiosk mode shows the window full screen for good (StageWindow::setKiosk).
    void show(bool fullScreen, bool kiosk = false);
    StageWindow& window() const { return *m_window; }
    DisplayLoop& loop() const { return *m_loop; }

private:
    std::unique_ptr<StageWindow> m_window;
    std::unique_ptr<DisplayLoop> m_loop;
};

}  // namespace tt

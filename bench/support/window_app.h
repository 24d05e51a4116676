#pragma once

#include <QPoint>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/host/window_session.h"

namespace tt {
class DisplayObject;
}

namespace tt::bench {

// The app on its content in a real window, with the build's default options (its device sound
// output), shown in English and settled.
class WindowedApp {
public:
    WindowedApp();
    bool ok() const { return m_session != nullptr; }  // false: the content did not load (said on stderr)

    App& app() { return m_app; }
    // Shows a frame of a scene and lets its animations settle.
    void open(const char* scene, int frame);
    // The screen point at the middle of an object, for XTest.
    QPoint screenPointOf(const DisplayObject& object) const;
    // True when a press at the middle of the object reaches the object itself (or its children).
    bool reachable(const DisplayObject& object) const;

private:
    App m_app;
    std::unique_ptr<WindowSession> m_session;
};

}  // namespace tt::bench

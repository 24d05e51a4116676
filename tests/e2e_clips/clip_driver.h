#pragma once

#include <QJsonArray>
#include <string>
#include <vector>

#include "e2e_shell/driver_session.h"

namespace tt::e2e {

// A driver session that walks to the content pages by touch, as a child does.
class ClipDriver {
public:
    // Starts the app and picks the language (1 Arabic, 2 English, 3 French).
    explicit ClipDriver(int language) : m_language(language) {
        m_driver.send("tick 2");
        static const char* buttons[] = {"@Symbol99_19/a", "@Symbol88_16/a", "@Symbol11_22/a"};
        m_driver.send(std::string("tap ") + buttons[language - 1]);
        m_driver.send("tick 4");
    }

    DriverSession& driver() { return m_driver; }
    std::string value(const std::string& command, const std::string& path) {
        return DriverSession::valueAt(m_driver.send(command), path);
    }
    bool ok(const std::string& command) { return value(command, "ok") == "true"; }
    int absFrame() { return std::stoi(value("state", "absFrame")); }
    int frameOf(const std::string& selector) {
        const std::string f = value("get " + selector, "frame");
        return f == "<absent>" ? -1 : std::stoi(f);
    }
    bool playing(const std::string& selector) { return value("get " + selector, "playing") == "true"; }

    // From the main menu into Scene 3, 4 or 7 and on to one of its pages (3 … 12) by the page
    // buttons; true if the root shows that page.
    bool openPage(int scene, int page) {
        static const char* entries[3][3] = {{"actios1_88", "actios11_95", "actios111_101"},
                                            {"actios2_90", "actios22_96", "actios222_102"},
                                            {"actios5_93", "actios55_99", "actios555_105"}};
        const int s = scene == 3 ? 0 : scene == 4 ? 1 : 2;
        if (!ok(std::string("tap @") + entries[s][m_language - 1] + "/a")) return false;
        m_driver.send("tick 24");  // the section's wait panel
        if (!(scene == 7 && page == 3)) {
            // The section menu's cards, or the reading pages' row.
            if (!ok(std::string("tap ") + (scene == 7 ? "row" : "menu") + "/page" + std::to_string(page) +
                    "/a"))
                return false;
            m_driver.send("tick 1");
        }
        const int first = scene == 3 ? 17 : scene == 4 ? 123 : 441;
        return absFrame() == first + page;
    }
    // Another page of the same section by its button (the reading pages' row).
    bool turnTo(int page) {
        if (!ok("tap row/page" + std::to_string(page) + "/a")) return false;
        m_driver.send("tick 1");
        return true;
    }
    void backToMenu() {
        m_driver.send("key back");
        m_driver.send("tick 4");
    }

    // Sound events since the last call: "stopAll" or the sound's name.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const QJsonObject a = m_driver.send("events");
        for (const auto& v : a.value("events").toArray()) {
            const QJsonObject e = v.toObject();
            const QString t = e.value("t").toString();
            if (t == "stopAll") out.push_back("stopAll");
            if (t == "sound") out.push_back(e.value("name").toString().toStdString());
        }
        return out;
    }

private:
    int m_language;
    DriverSession m_driver;
};

}  // namespace tt::e2e

// Every section and every page can be reached by touch, in each language, and Back from each of
// them returns to the main menu in that language.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver_session.h"
#include "shell/nav_button_row.h"
#include "support/scene_table.h"

namespace tt::e2e {
namespace {

// Scene-local frames, made absolute through the app's scene table when the test runs.
struct Section {
    int scene;
    int rest;                  // the screen the entry rests on
    int firstPage, lastPage;   // the pages
    std::set<int> notByTouch;  // pages the content offers no page button for (yet); checked both ways
};

const Section sections[] = {
    {3, 2, 3, 12},
    {4, 2, 3, 12},
    {5, 2, 3, 12},
    // Scratch-off pages 2 to 8 are reached by the scratch game's next and previous arrows.
    {6, 5, 5, 12},
    {7, 3, 3, 12},
    {8, 2, 3, 12},
};

std::string sceneName(int scene) { return "Scene " + std::to_string(scene); }
std::string nameOf(int absolute) { return test::SceneTable::app().name(absolute); }

// The section's entry buttons (of every language: the menu shows the current language's only).
std::vector<std::string> entryButtons(int scene) {
    std::vector<std::string> out;
    for (const NavButtonRow& r : navButtonRows())
        if (r.interstitial && r.scene == scene) out.push_back(r.className);
    return out;
}

// The buttons that move within a section: every page button and the return to the section menu
// (all but the language, home, back-to-start and entry buttons).
std::vector<std::string> pageButtons() {
    std::vector<std::string> out;
    for (const NavButtonRow& r : navButtonRows()) {
        const bool outOfSection = r.scene == 1 || r.scene == 2;
        if (!r.interstitial && r.language == 0 && !outOfSection) out.push_back(r.className);
    }
    return out;
}

// Root children that move within a section and take the tap themselves: the scratch book's arrows.
const char* pageArrows[] = {"NEX", "REV"};

const char* languageButton(int language) {
    for (const NavButtonRow& r : navButtonRows())
        if (r.language == language) return r.className;
    return "";
}

class Explorer {
public:
    explicit Explorer(int language) : m_language(language) {}

    int frame() { return std::stoi(DriverSession::valueAt(m_driver.send("state"), "absFrame")); }
    bool ok(const std::string& command) {
        return DriverSession::valueAt(m_driver.send(command), "ok") == "true";
    }
    void settle() { m_driver.send("tick 4"); }

    bool start() {
        if (!m_driver.started()) return false;
        m_driver.send("tick 2");
        if (!ok(std::string("tap @") + languageButton(m_language) + "/a")) return false;
        settle();
        return nameOf(frame()) == "Scene 2 frame 2";
    }

    std::vector<std::string> present(const std::string& cls) {
        std::vector<std::string> out;
        const QJsonObject a = m_driver.send("find @" + cls);
        for (const auto& v : a.value("paths").toArray()) {
            const std::string path = v.toString().toStdString();
            const QJsonObject g = m_driver.send("get " + path + "/a");
            if (DriverSession::valueAt(g, "visible") == "true") out.push_back(path);
        }
        return out;
    }

    std::string entryOf(const Section& s) {
        for (const std::string& cls : entryButtons(s.scene))
            if (!present(cls).empty()) return "@" + cls;
        return {};
    }

    // Back from where the root is: the main menu in the language, banner shown.
    void backToMenu(const std::string& where) {
        const QJsonObject k = m_driver.send("key back");
        EXPECT_EQ(DriverSession::valueAt(k, "handled"), "true") << where;
        settle();
        const QJsonObject st = m_driver.send("state");
        EXPECT_EQ(nameOf(std::stoi(DriverSession::valueAt(st, "absFrame"))), "Scene 2 frame 2")
            << "Back from " << where;
        EXPECT_EQ(DriverSession::valueAt(st, "banner.visible"), "true") << "Back from " << where;
        EXPECT_EQ(DriverSession::valueAt(m_driver.send("get act"), "frame"), std::to_string(m_language))
            << "Back from " << where;
    }

    // Enters the section and replays the taps of a road; returns the frame reached.
    int reach(const std::string& entry, const std::vector<std::string>& road) {
        if (!ok("tap " + entry + "/a")) return -1;
        m_driver.send("tick 24");  // the section may open with a wait panel that takes taps while it plays
        for (const auto& step : road) {
            if (!ok("tap " + step)) return -1;
            settle();
        }
        return frame();
    }

    // Every frame reachable by page buttons from the section's resting screen.
    std::set<int> explore(const Section& s) {
        std::set<int> seen;
        const std::string entry = entryOf(s);
        if (entry.empty()) {
            ADD_FAILURE() << sceneName(s.scene) << ": no entry button on the main menu of language "
                          << m_language;
            return seen;
        }
        std::deque<std::pair<int, std::vector<std::string>>> queue;
        const int rest = reach(entry, {});
        EXPECT_EQ(nameOf(rest), test::nameOf({s.scene, s.rest})) << "entry " << entry;
        seen.insert(rest);
        queue.push_back({rest, {}});
        backToMenu(nameOf(rest));
        while (!queue.empty()) {
            auto [at, road] = queue.front();
            queue.pop_front();
            if (reach(entry, road) != at) {
                ADD_FAILURE() << "the road to " << nameOf(at) << " does not lead there again";
                backToMenu(sceneName(s.scene) + " after a lost road");
                continue;
            }
            std::vector<std::string> candidates;
            for (const std::string& cls : pageButtons())
                for (const auto& p : present(cls)) candidates.push_back(p + "/a");
            for (const char* name : pageArrows)
                if (DriverSession::valueAt(m_driver.send(std::string("get ") + name), "visible") == "true")
                    candidates.push_back(name);
            bool onScreen = true;
            for (const auto& c : candidates) {
                if (!onScreen) {
                    if (reach(entry, road) != at) {
                        ADD_FAILURE() << "the road to " << nameOf(at) << " does not lead there again";
                        backToMenu(sceneName(s.scene) + " after a lost road");
                        break;
                    }
                    onScreen = true;
                }
                ok("tap " + c);
                settle();
                const int landed = frame();
                if (!seen.count(landed)) {
                    seen.insert(landed);
                    auto next = road;
                    next.push_back(c);
                    queue.push_back({landed, next});
                }
                if (landed != at) {
                    backToMenu(nameOf(landed));
                    onScreen = false;
                }
            }
            if (onScreen) backToMenu(nameOf(at));
        }
        return seen;
    }

private:
    int m_language;
    DriverSession m_driver;
};

class Reachability : public ::testing::TestWithParam<int> {};

TEST_P(Reachability, EverySectionAndPageByTouchAndBackFromEach) {
    Explorer explorer(GetParam());
    ASSERT_TRUE(explorer.start()) << "no main menu in language " << GetParam();
    const test::SceneTable& scenes = test::SceneTable::app();
    for (const Section& s : sections) {
        const std::set<int> seen = explorer.explore(s);
        std::string missing, unexpected;
        for (int page = s.firstPage; page <= s.lastPage; ++page) {
            const int f = scenes.frame(s.scene, page);
            if (!seen.count(f) && !s.notByTouch.count(page)) missing += " " + std::to_string(page);
            if (seen.count(f) && s.notByTouch.count(page)) unexpected += " " + std::to_string(page);
        }
        EXPECT_TRUE(missing.empty()) << sceneName(s.scene) << " pages not reached by touch:" << missing;
        EXPECT_TRUE(unexpected.empty())
            << sceneName(s.scene) << " pages now reached by touch, listed as not:" << unexpected;
        for (int f : seen)
            EXPECT_TRUE(f == scenes.frame(s.scene, s.rest) ||
                        (f >= scenes.frame(s.scene, s.firstPage) && f <= scenes.frame(s.scene, s.lastPage)))
                << sceneName(s.scene) << ": a page button led outside the section, to " << nameOf(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Reachability, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

}  // namespace
}  // namespace tt::e2e

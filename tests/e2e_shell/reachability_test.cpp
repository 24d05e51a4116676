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

namespace tt::e2e {
namespace {

struct Section {
    const char* scene;
    int rest;                             // absolute frame of the screen the entry rests on
    int firstPage, lastPage;              // absolute frames of the pages
    std::vector<const char*> entries[3];  // entry button classes for languages 1, 2, 3 (first present wins)
    std::set<int> notByTouch;  // pages the content offers no page button for (yet); checked both ways
};

const Section sections[] = {
    {"Scene 3", 19, 20, 29, {{"actios1_88"}, {"actios11_95"}, {"actios111_101"}}},
    {"Scene 4", 125, 126, 135, {{"actios2_90"}, {"actios22_96"}, {"actios222_102"}}},
    {"Scene 5", 231, 232, 241, {{"actios3_91"}, {"actios33_97"}, {"actios333_103"}}},
    // Scratch-off pages 2 to 8 are reached by the scratch game's next and previous arrows.
    {"Scene 6", 340, 340, 347, {{"actios4_92"}, {"actios444_104", "actios4_92"}, {"actios444_104"}}},
    {"Scene 7", 444, 444, 453, {{"actios5_93"}, {"actios55_99"}, {"actios555_105"}}},
    {"Scene 8", 549, 550, 559, {{"actios6_94"}, {"actios66_100"}, {"actios666_106"}}},
};

// Buttons that move within a section.
const char* pageButtons[] = {
    "Symbol17copy48_2143",
    "Symbol17copy12_2149",
    "Symbol17copy13_2147",
    "Symbol17copy14_2141",
    "Symbol17copy15_263",
    "Symbol17copy16_2145",
    "Symbol17copy17_267",
    "Symbol17copy18_269",
    "Symbol17copy19_271",
    "Symbol17copy20_273",
    "Symbol12122__758",
    "go10_445",
    "go2_471",
    "go3_487",
    "go4__503",
    "go4_1_520",
    "go6_546",
    "go7_590",
    "go8_638",
    "go9_694",
    "Symbol51_2195",
    "Symbol50_2187",
    "Symbol54_2211",
    "Symbol52_2203",
    "Symbol53_2210",
    "spritea11copy_2104",
    "spritea1_1964",
    "spritea2_1981",
    "spritea5_1990",
    "spritea88_2008",
    "spritea3_2018",
    "spritea9_2032",
    "spritea4_2054",
    "spritea6copy_2085",
    "spritea8copy_2096",
    "Symbol12122_2158",
};

// Root children that move within a section and take the tap themselves: the scratch book's arrows.
const char* pageArrows[] = {"NEX", "REV"};

const char* languageButton(int language) {
    return language == 1 ? "@Symbol99_19/a" : language == 2 ? "@Symbol88_16/a" : "@Symbol11_22/a";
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
        if (!ok(std::string("tap ") + languageButton(m_language))) return false;
        settle();
        return frame() == 10;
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
        for (const char* cls : s.entries[m_language - 1])
            if (!present(cls).empty()) return std::string("@") + cls;
        return {};
    }

    // Back from where the root is: the main menu in the language, banner shown.
    void backToMenu(const std::string& where) {
        const QJsonObject k = m_driver.send("key back");
        EXPECT_EQ(DriverSession::valueAt(k, "handled"), "true") << where;
        settle();
        const QJsonObject st = m_driver.send("state");
        EXPECT_EQ(DriverSession::valueAt(st, "absFrame"), "10") << "Back from " << where;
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
            ADD_FAILURE() << s.scene << ": no entry button on the main menu of language " << m_language;
            return seen;
        }
        std::deque<std::pair<int, std::vector<std::string>>> queue;
        const int rest = reach(entry, {});
        EXPECT_EQ(rest, s.rest) << s.scene << " entry " << entry;
        seen.insert(rest);
        queue.push_back({rest, {}});
        backToMenu(std::string(s.scene) + " frame " + std::to_string(rest));
        while (!queue.empty()) {
            auto [at, road] = queue.front();
            queue.pop_front();
            if (reach(entry, road) != at) {
                ADD_FAILURE() << s.scene << ": road to " << at << " does not lead there again";
                backToMenu(std::string(s.scene) + " after a lost road");
                continue;
            }
            std::vector<std::string> candidates;
            for (const char* cls : pageButtons)
                for (const auto& p : present(cls)) candidates.push_back(p + "/a");
            for (const char* name : pageArrows)
                if (DriverSession::valueAt(m_driver.send(std::string("get ") + name), "visible") == "true")
                    candidates.push_back(name);
            bool onScreen = true;
            for (const auto& c : candidates) {
                if (!onScreen) {
                    if (reach(entry, road) != at) {
                        ADD_FAILURE() << s.scene << ": road to " << at << " does not lead there again";
                        backToMenu(std::string(s.scene) + " after a lost road");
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
                    backToMenu(std::string(s.scene) + " frame " + std::to_string(landed));
                    onScreen = false;
                }
            }
            if (onScreen) backToMenu(std::string(s.scene) + " frame " + std::to_string(at));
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
    for (const Section& s : sections) {
        const std::set<int> seen = explorer.explore(s);
        std::string missing, unexpected;
        for (int f = s.firstPage; f <= s.lastPage; ++f) {
            if (!seen.count(f) && !s.notByTouch.count(f)) missing += " " + std::to_string(f);
            if (seen.count(f) && s.notByTouch.count(f)) unexpected += " " + std::to_string(f);
        }
        EXPECT_TRUE(missing.empty()) << s.scene << " pages not reached by touch:" << missing;
        EXPECT_TRUE(unexpected.empty())
            << s.scene << " pages now reached by touch, listed as not:" << unexpected;
        for (int f : seen)
            EXPECT_TRUE(f == s.rest || (f >= s.firstPage && f <= s.lastPage))
                << s.scene << ": a page button led outside the section, to frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Reachability, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

}  // namespace
}  // namespace tt::e2e

// Every trigger button (the drum kit's own pad among them) and every self-contained clip stands on
// a page that a child reaches by touch, in each language, with a control big enough for a finger,
// and answers a tap on it with a moving clip and a sound.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <map>
#include <string>
#include <vector>

#include "clip_driver.h"

namespace tt::e2e {
namespace {

struct Member {
    const char* cls;
    int scene, page;
    const char* started;  // the clip that shows frame 2 after a tap on the control; null: no control
};

// "@" stands for the member itself.
const Member kMembers[] = {
    {"Symbol4pi_298", 3, 3, "mpiano"},
    {"Symbol101_571", 3, 3, "@"},
    {"_Group__311", 3, 4, "mguitar"},
    {"Symbolb4copy_2021", 3, 4, "@"},
    {"Symbol25_380", 3, 5, "mGuitarE"},
    {"Symbol17_1988", 3, 5, "@"},
    {"Symbol6_418", 3, 6, "mviolin"},
    {"Symbol111_341", 3, 7, "mtrumpet"},
    {"Symbolxulo1_314", 3, 8, "mxylophone"},
    {"Symbol8_400", 3, 9, "mtambourine"},
    {"Symbol42_2041", 3, 9, "@"},
    {"Symbol40_397", 3, 10, "morg"},
    {"Symbol2d_388", 3, 11, "mdrum"},
    {"Symbol4_414", 3, 12, "mdr"},
    {"Symbol10copy_154", 4, 9, "n"},
    {"Symbol11_219", 4, 9, "@"},
    {"Symbolb4copy3_2099", 4, 9, "@"},
    {"Symbol4_402", 4, 10, "tam"},
    {"sprite10_193", 4, 10, "speek2"},
    {"Symbol25copy_2071", 4, 10, "@"},
    {"Symbol4__390", 4, 11, "dr"},
    {"Symbol5d_187", 4, 11, "dr"},
    {"Pad_DrumKit", 4, 11, "dr"},
    {"sprite45_136", 4, 11, "@"},
    {"Symbol8_447", 7, 3, "abc1"},
    {"Symbol17_473", 7, 4, "abc2"},
    {"Symbol19_488", 7, 5, "abc3"},
    {"Symbol680copy_2103", 7, 6, nullptr},
    {"Symbol17778_504", 7, 7, "abc4"},
    {"Symbol44_521", 7, 8, "abc5"},
    {"hand1_449", 7, 9, "aaa/goodM/a000"},
    {"Symbol4_1970", 7, 10, "ab"},
    {"action67copy3_749", 7, 11, nullptr},
    {"Symbol68_1968", 7, 12, "@"},
};

class Reachability : public ::testing::TestWithParam<int> {};

TEST_P(Reachability, EveryMemberStandsOnAPageReachedByTouchAndAnswersATap) {
    const int language = GetParam();
    ClipDriver d(language);
    std::map<std::pair<int, int>, std::vector<const Member*>> pages;
    for (const Member& m : kMembers) pages[{m.scene, m.page}].push_back(&m);
    for (const auto& [where, members] : pages) {
        const auto [scene, page] = where;
        const std::string at = "Scene " + std::to_string(scene) + " page " + std::to_string(page) +
                               ", language " + std::to_string(language);
        ASSERT_TRUE(d.openPage(scene, page)) << at;
        for (const Member* m : members) {
            const QJsonArray paths = d.driver().send(std::string("find @") + m->cls).value("paths").toArray();
            ASSERT_FALSE(paths.isEmpty()) << m->cls << " on " << at;
            const std::string path = paths.first().toString().toStdString();
            EXPECT_EQ(d.value("get " + path, "visible"), "true") << m->cls << " on " << at;
            if (!m->started) continue;
            const QJsonObject a = d.driver().send("get " + path + "/a");
            ASSERT_EQ(DriverSession::valueAt(a, "visible"), "true") << m->cls << " on " << at;
            const QJsonArray bounds = a.value("bounds").toArray();
            ASSERT_EQ(bounds.size(), 4) << m->cls;
            EXPECT_GE(bounds[2].toDouble(), 60) << m->cls << " control width on " << at;
            EXPECT_GE(bounds[3].toDouble(), 60) << m->cls << " control height on " << at;
            d.sounds();
            const std::string target = d.value("tap " + path + "/a", "target");
            EXPECT_EQ(target.rfind(path + "/a", 0), 0u)
                << m->cls << " on " << at << ": the tap reached " << target;
            const std::string started = std::string(m->started) == "@" ? path : m->started;
            EXPECT_EQ(d.frameOf(started), 2) << m->cls << " on " << at << " starts " << started;
            int heard = 0;  // every tap sounds: the started clip's tune, or the pad's own hit
            for (const auto& sound : d.sounds()) heard += sound != "stopAll";
            EXPECT_GE(heard, 1) << m->cls << " on " << at << " sounds nothing";
        }
        d.backToMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Reachability, ::testing::Values(1, 2, 3), [](const ::testing::TestParamInfo<int>& i) {
        return std::string(i.param == 1 ? "Arabic" : i.param == 2 ? "English" : "French");
    });

}  // namespace
}  // namespace tt::e2e

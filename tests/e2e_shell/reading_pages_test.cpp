// The reading pages and the main menu's corners through `tunetoy --drive`, as a child meets them
// in each language: the open page's number lit in the row, a page turn's swish, the labels'
// hellos, the pictures on the side where the language's reading ends, the singing page, the stage
// sign, and the globe never where home is.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

struct Language {
    int id;
    const char* code;   // as in the content's names: ar, en, fr
    const char* start;  // the start screen's button
    const char* read;   // the main menu's entry into the reading pages
    const char* meet;   // the main menu's entry into the instruments' section
};

const Language kLanguages[] = {
    {1, "ar", "@Symbol99_19/a", "@actios5_93/a", "@actios1_88/a"},
    {2, "en", "@Symbol88_16/a", "@actios55_99/a", "@actios11_95/a"},
    {3, "fr", "@Symbol11_22/a", "@actios555_105/a", "@actios111_101/a"},
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double middleX() const { return x + width / 2; }
    bool meets(const Box& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

class Child {
public:
    explicit Child(const Language& l) : m_language(l) {}

    bool toMainMenu() {
        if (!m_driver.started()) return false;
        m_driver.send("tick 2");
        m_driver.send(std::string("tap ") + m_language.start);
        m_driver.send("tick 4");
        return frame() == "Scene 2/2";
    }
    bool enter(const char* entry) {
        m_driver.send(std::string("tap ") + entry);
        m_driver.send("tick 30");
        sounds();
        return m_driver.send("state").value("playing").toBool() == false;
    }
    QJsonObject send(const std::string& command) { return m_driver.send(command); }
    std::string frame() {
        const QJsonObject s = m_driver.send("state");
        return s.value("scene").toString().toStdString() + "/" + std::to_string(s.value("frame").toInt());
    }
    int frameOf(const std::string& sel) { return m_driver.send("get " + sel).value("frame").toInt(); }
    Box bounds(const std::string& sel) {
        const QJsonArray b = m_driver.send("get " + sel).value("bounds").toArray();
        if (b.size() != 4) return {};
        return {b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble()};
    }
    // The sounds started and the stops of all sounds since the last call: names, and "stopAll".
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& v : m_driver.send("events").value("events").toArray()) {
            const QJsonObject e = v.toObject();
            const QString t = e.value("t").toString();
            if (t == "sound") out.push_back(e.value("name").toString().toStdString());
            if (t == "stopAll") out.push_back("stopAll");
        }
        return out;
    }

private:
    const Language& m_language;
    DriverSession m_driver;
};

class Reading : public ::testing::TestWithParam<Language> {};

std::string lampOf(int page) {
    return "row/page" + std::to_string(page) + "/@PageLamp_Read" + std::to_string(page - 2);
}

// Each page turn stops what sounds and then swishes; the row that comes with the page has the
// page's own number lit and every other one off. The open page's own button stops the sounds and
// turns nothing.
TEST_P(Reading, TheRowLightsTheOpenPageAndATurnSwishes) {
    Child c(GetParam());
    ASSERT_TRUE(c.toMainMenu());
    ASSERT_TRUE(c.enter(GetParam().read));
    ASSERT_EQ(c.frame(), "Scene 7/3");
    for (int page : {5, 12, 3, 8}) {
        SCOPED_TRACE("page " + std::to_string(page));
        c.send("tap row/page" + std::to_string(page) + "/a");
        c.send("tick 1");
        EXPECT_EQ(c.frame(), "Scene 7/" + std::to_string(page));
        EXPECT_EQ(c.sounds(), (std::vector<std::string>{"stopAll", "page_swish"}));
        for (int other = 3; other <= 12; ++other)
            EXPECT_EQ(c.frameOf(lampOf(other)), other == page ? 2 : 1) << "lamp of page " << other;
    }
    c.send("tap row/page8/a");
    c.send("tick 1");
    EXPECT_EQ(c.sounds(), std::vector<std::string>{"stopAll"});
    EXPECT_EQ(c.frameOf(lampOf(8)), 2);
}

// What the pictures of each page are called, and what the page's label says hello with.
struct ReadingPage {
    int page;
    const char* hello;
    std::vector<const char*> pictures;
};

const ReadingPage kPages[] = {
    {3, "hello_piano", {"abc1", "play_piano"}},
    {4, "hello_guitar", {"abc2", "play_guitar"}},
    {5, "hello_violin", {"abc3", "play_violin"}},
    {6, "hello_trumpet", {"sa", "story"}},
    {7, "hello_drum", {"abc4", "play_drum"}},
    {8, "hello_xylophone", {"abc5", "play_xylophone"}},
    {9, "hello_flute", {"aaa", "hand"}},
    {10, "hello_tambourine", {"ab", "latch"}},
    {11, "hello_saxophone", {"sa", "story"}},
    {12, "hello_singing", {"singGirl", "singBoy", "bear", "bird"}},
};

// The label under each page's picture says hello in the instrument's voice, and the label and the
// pictures stand on the side where the language's reading ends: the right, the left in Arabic.
TEST_P(Reading, EachLabelSaysHelloAndThePicturesStandBesideTheText) {
    const Language& l = GetParam();
    Child c(l);
    ASSERT_TRUE(c.toMainMenu());
    ASSERT_TRUE(c.enter(l.read));
    const double left = l.id == 1 ? 20 : 530, right = left + 250;  // the picture panel
    for (const ReadingPage& p : kPages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        c.send("tap row/page" + std::to_string(p.page) + "/a");
        c.send("tick 1");
        c.sounds();
        const std::string label = "@Art_ReadLabel_P" + std::to_string(p.page) + "_" + l.code;
        const Box b = c.bounds(label);
        EXPECT_GE(b.x, left - 2);
        EXPECT_LE(b.x + b.width, right + 2);
        const std::string target = c.send("tap " + label).value("target").toString().toStdString();
        EXPECT_NE(target.find(label.substr(1)), std::string::npos) << target;
        const auto heard = c.sounds();
        EXPECT_NE(std::find(heard.begin(), heard.end(), p.hello), heard.end()) << p.hello;
        for (const char* picture : p.pictures) {
            const double middle = c.bounds(picture).middleX();
            EXPECT_GT(middle, left) << picture;
            EXPECT_LT(middle, right) << picture;
        }
    }
}

// The singing page shows what its text says: a tap on the bear sings low, on the singers their
// songs; the bird sings its own.
TEST_P(Reading, TheSingersAndTheBearSingWhenTapped) {
    Child c(GetParam());
    ASSERT_TRUE(c.toMainMenu());
    ASSERT_TRUE(c.enter(GetParam().read));
    c.send("tap row/page12/a");
    c.send("tick 1");
    c.sounds();
    for (const auto& [who, sound] : {std::pair{"bear", "sing_bear"}, std::pair{"singGirl", "sing_girl"},
                                     std::pair{"singBoy", "sing_boy"}, std::pair{"bird/a", "bird_song"}}) {
        c.send(std::string("tap ") + who);
        c.send("tick 2");
        const auto heard = c.sounds();
        EXPECT_NE(std::find(heard.begin(), heard.end(), sound), heard.end()) << who;
    }
}

// The sign over the instruments' stage answers a press: a drum roll and a ta-da. It hangs in the
// corner away from home.
TEST_P(Reading, TheStageSignSoundsATaDa) {
    const Language& l = GetParam();
    Child c(l);
    ASSERT_TRUE(c.toMainMenu());
    ASSERT_TRUE(c.enter(l.meet));
    ASSERT_EQ(c.frame(), "Scene 3/2");
    const Box sign = c.bounds("nott");
    EXPECT_FALSE(sign.meets(c.bounds("xxx/home")));
    EXPECT_EQ(sign.middleX() < 400, l.id == 1);
    c.send("tap nott");
    EXPECT_EQ(c.sounds(), std::vector<std::string>{"stage_tada"});
}

// Home sits in the top corner where reading starts on every screen but the main menu; there, the
// globe that goes back to the start screen stands elsewhere, and not where the start screen's
// door is either, so that a tap repeated on one spot never leaves the app.
TEST_P(Reading, TheGlobeIsNeverWhereHomeIs) {
    const Language& l = GetParam();
    Child c(l);
    ASSERT_TRUE(c.toMainMenu());
    const Box globe = c.bounds("corners/backToStart");
    ASSERT_GT(globe.width, 0);
    ASSERT_TRUE(c.enter(l.read));
    const Box home = c.bounds("xxx/home");
    ASSERT_GT(home.width, 0);
    EXPECT_FALSE(globe.meets(home));
    c.send("tap xxx/home/a");
    c.send("tick 4");
    ASSERT_EQ(c.frame(), "Scene 2/2");
    c.send("tap corners/backToStart/a");
    c.send("tick 4");
    ASSERT_EQ(c.frame(), "Scene 1/3");
    EXPECT_FALSE(globe.meets(c.bounds("exit_btns2")));
}

INSTANTIATE_TEST_SUITE_P(Languages, Reading, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace tt::e2e

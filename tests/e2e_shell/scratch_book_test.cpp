// The scratch-off book on the real content, through the driver: rubbing marks the cells under the
// finger and wipes the cover away where it passes; more than half of 160 cells reveals the page;
// the arrows, the wand and the surprises do what they show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

struct Cell {
    int column, row;
};

// Where a move lands in the middle of a cell (50 x 50 units).
std::string at(Cell c) { return std::to_string(c.column * 50 + 25) + " " + std::to_string(c.row * 50 + 25); }

class ScratchBook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.started());
        shots = QDir::temp().filePath(QString("tunetoy-scratch-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(shots);
    }
    void TearDown() override { QDir(shots).removeRecursively(); }

    std::string value(const std::string& command, const std::string& path) {
        return DriverSession::valueAt(driver.send(command), path);
    }
    std::string field(const std::string& name) { return value("state", "fields." + name); }
    bool ok(const std::string& command) { return value(command, "ok") == "true"; }

    // English, then the scratch section from the main menu: page 1, fully covered.
    void openBook(int language = 2) {
        const char* buttons[] = {"@Symbol99_19/a", "@Symbol88_16/a", "@Symbol11_22/a"};
        const char* entries[] = {"@actios4_92/a", "@actios4_92/a", "@actios444_104/a"};
        driver.send("tick 2");
        ASSERT_TRUE(ok(std::string("tap ") + buttons[language - 1]));
        driver.send("tick 4");
        ASSERT_TRUE(ok(std::string("tap ") + entries[language - 1]));
        driver.send("tick 24");
        ASSERT_EQ(value("state", "absFrame"), "340");
        driver.send("events");
    }

    // A press on the picture, one move to each cell, a release at the last.
    void rub(const std::vector<Cell>& cells) {
        driver.send("press 400 250");
        for (const Cell& c : cells) driver.send("move " + at(c));
        driver.send("release " + (cells.empty() ? std::string("400 250") : at(cells.back())));
    }

    // The first n cells of rows 0 to 9, columns 0 to 9: n distinct indexes.
    static std::vector<Cell> distinctCells(int n) {
        std::vector<Cell> out;
        for (int k = 0; k < n; ++k) out.push_back({k % 10, k / 10});
        return out;
    }

    QImage shot(const std::string& name) {
        const QString file = QDir(shots).filePath(QString::fromStdString(name) + ".png");
        EXPECT_TRUE(ok("shot " + file.toStdString()));
        return QImage(file);
    }

    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const QJsonObject e = driver.send("events");
        for (const auto& v : e.value("events").toArray()) {
            const QJsonObject o = v.toObject();
            if (o.value("t").toString() == "sound") out.push_back(o.value("name").toString().toStdString());
            if (o.value("t").toString() == "stopAll") out.push_back("(stop all)");
        }
        return out;
    }

    // The sounds heard, with the rub's grains taken out; how many grains there were.
    std::vector<std::string> soundsBesideTheRub(int* grains = nullptr) {
        std::vector<std::string> out;
        int n = 0;
        for (const std::string& name : sounds()) {
            if (name.rfind("scratch_grain", 0) == 0) {
                ++n;
            } else {
                out.push_back(name);
            }
        }
        if (grains) *grains = n;
        return out;
    }

    DriverSession driver;
    QString shots;
};

bool samePixel(const QImage& a, const QImage& b, int x, int y) {
    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
    return std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
           std::abs(qBlue(p) - qBlue(q)) <= 8;
}

bool sameImage(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!samePixel(a, b, x, y)) return false;
    return true;
}

TEST_F(ScratchBook, ATapDrawsNothingAndMarksNoCell) {
    openBook();
    const QImage before = shot("before");
    driver.send("tap 300 250");
    EXPECT_EQ(field("Array_squer"), "0");
    EXPECT_EQ(field("Percentag"), "0");
    EXPECT_EQ(field("doDraw"), "false");
    EXPECT_TRUE(sameImage(before, shot("after")));
}

// 81 of 160 cells are 50 per cent, which reveals nothing; 82 are 51 and reveal the page, and from
// then on every release, even a tap on the picture, plays the success show again.
TEST_F(ScratchBook, MoreThanHalfRevealsThePage) {
    openBook();
    std::vector<Cell> cells = distinctCells(82);
    const Cell last = cells.back();
    cells.pop_back();
    rub(cells);
    EXPECT_EQ(field("Array_squer"), "81");
    EXPECT_EQ(field("Percentag"), "50");
    EXPECT_EQ(value("get mask1", "visible"), "true");
    EXPECT_EQ(value("get aaaaa", "frame"), "1");
    int grains = 0;
    EXPECT_TRUE(soundsBesideTheRub(&grains).empty());
    EXPECT_GT(grains, 40) << "the rub over 81 cells is heard";

    rub({last});
    EXPECT_EQ(field("Array_squer"), "82");
    EXPECT_EQ(field("Percentag"), "51");
    EXPECT_EQ(value("get mask1", "visible"), "false");
    EXPECT_EQ(value("get aaaaa", "frame"), "2");
    EXPECT_EQ(soundsBesideTheRub(), std::vector<std::string>{"scratch_hooray"});

    driver.send("tick 40");
    EXPECT_EQ(value("get aaaaa", "frame"), "1") << "the show comes back to rest";
    driver.send("tap 400 250");
    EXPECT_EQ(value("get aaaaa", "frame"), "2");
    EXPECT_EQ(sounds(), std::vector<std::string>{"scratch_hooray"});
}

// Index = row * 10 + column: columns 10 to 15 of row 0 are columns 0 to 5 of row 1 again.
// The rub is heard as the finger moves over the cover, a grain every so many units, the two grains
// taking turns; a finger that stops, or lifts, or rubs a revealed page, is heard no more.
TEST_F(ScratchBook, ARubIsHeardInGrainsThatStopWhenTheFingerStops) {
    openBook();
    driver.send("press 200 200");
    for (int i = 1; i <= 50; ++i) driver.send("move " + std::to_string(200 + 4 * i) + " 200");
    const std::vector<std::string> heard = sounds();
    ASSERT_EQ(heard.size(), 5u) << "200 units of rubbing: a grain after 8, then one every 48";
    for (std::size_t k = 0; k < heard.size(); ++k)
        EXPECT_EQ(heard[k], k % 2 ? "scratch_grain2" : "scratch_grain1") << k;
    for (int i = 0; i < 10; ++i) driver.send("move 400 200");  // held still
    driver.send("tick 24");
    EXPECT_TRUE(sounds().empty());
    driver.send("release 400 200");
    for (int i = 1; i <= 20; ++i) driver.send("move " + std::to_string(400 - 6 * i) + " 220");  // lifted
    EXPECT_TRUE(sounds().empty());
    ASSERT_TRUE(ok("tap revealAllButton"));
    rub(distinctCells(30));
    EXPECT_TRUE(sounds().empty()) << "a revealed page has no cover left to scratch";
}

TEST_F(ScratchBook, ColumnsTenToFifteenShareIndexesWithTheNextRow) {
    openBook();
    std::vector<Cell> rowOne;
    for (int c = 0; c <= 5; ++c) rowOne.push_back({c, 1});
    rub(rowOne);
    ASSERT_EQ(field("Array_squer"), "6");
    driver.send("press 400 250");
    for (int c = 10; c <= 15; ++c) {
        driver.send("move " + at({c, 0}));
        EXPECT_EQ(field("N_S"), std::to_string(c)) << "column " << c;
        EXPECT_EQ(field("I_mouse"), std::to_string(c));
        EXPECT_EQ(field("J_mouse"), "0");
    }
    driver.send("release " + at({15, 0}));
    EXPECT_EQ(field("Array_squer"), "6");
}

// Only the cell under each move is marked, not those that the stroke crosses between two moves.
TEST_F(ScratchBook, AFastStrokeMarksOnlyWhereMovesLand) {
    openBook();
    const QImage covered = shot("covered");
    driver.send("press 125 275");
    driver.send("move 675 275");
    EXPECT_EQ(field("N_S"), "63");
    driver.send("release 675 275");
    EXPECT_EQ(field("Array_squer"), "1");
    // The stroke itself is drawn all the way.
    EXPECT_FALSE(samePixel(covered, shot("stroke"), 400, 275));
}

// While the pointer is off the stage nothing is drawn or marked, and coming back starts a new
// line: nothing joins where it left to where it came back.
TEST_F(ScratchBook, LeavingMidStrokeDrawsNothingOutsideAndJoinsNothing) {
    openBook();
    const QImage covered = shot("covered");
    driver.send("tap revealAllButton");
    const QImage picture = shot("picture");
    driver.send("tap NEX");
    driver.send("tap REV");  // page 1 again, covered and with fresh surfaces
    ASSERT_TRUE(sameImage(covered, shot("again")));

    driver.send("press 200 250");
    driver.send("move 260 250");
    EXPECT_EQ(field("Array_squer"), "1");
    driver.send("leave");
    EXPECT_EQ(field("resumeDrawing"), "true");
    driver.send("move 400 250");
    EXPECT_EQ(field("Array_squer"), "1");
    driver.send("enter 560 250");
    EXPECT_EQ(field("resumeDrawing"), "false");
    driver.send("move 620 250");
    driver.send("release 620 250");
    EXPECT_EQ(field("Array_squer"), "2");

    // After a stroke the picture shows where the finger passed and the cover everywhere else.
    const QImage rubbed = shot("rubbed");
    for (int x : {210, 250, 570, 610}) EXPECT_TRUE(samePixel(rubbed, picture, x, 250)) << x;
    for (int x : {330, 400, 480}) EXPECT_TRUE(samePixel(rubbed, covered, x, 250)) << x;
    for (int y : {150, 350}) EXPECT_TRUE(samePixel(rubbed, covered, 230, y)) << y;
}

// The wand hides the cover without a sound and leaves the cells; rubbing on reveals at the first
// release past half, the cover staying hidden.
TEST_F(ScratchBook, RevealAllThenRubbing) {
    openBook();
    rub(distinctCells(10));
    driver.send("tap revealAllButton");
    EXPECT_EQ(value("get mask1", "visible"), "false");
    EXPECT_EQ(field("Array_squer"), "10");
    EXPECT_EQ(value("get aaaaa", "frame"), "1");
    EXPECT_TRUE(sounds().empty());
    rub(distinctCells(82));
    EXPECT_EQ(field("Percentag"), "51");
    EXPECT_EQ(value("get mask1", "visible"), "false");
    EXPECT_EQ(value("get aaaaa", "frame"), "2");
}

// Next and previous step through all eight pages, each starting covered with no cell marked; page
// 1 has no previous arrow and page 8 no next one. Past the threshold, a tap on next first plays
// the success show (its release) and then the page turn puts it back to rest.
TEST_F(ScratchBook, ArrowsStepThroughEveryPage) {
    openBook();
    EXPECT_EQ(value("get REV", "ok"), "false");
    rub(distinctCells(82));
    EXPECT_EQ(value("get aaaaa", "frame"), "2");
    driver.send("tick 40");  // the show is over and at rest again
    for (int page = 2; page <= 8; ++page) {
        driver.send("events");
        ASSERT_TRUE(ok("tap NEX"));
        EXPECT_EQ(value("state", "absFrame"), std::to_string(339 + page));
        EXPECT_EQ(field("masky"), std::to_string(page));
        EXPECT_EQ(field("Array_squer"), "0");
        EXPECT_EQ(value("get mask" + std::to_string(page), "visible"), "true");
        EXPECT_EQ(value("get aaaaa", "frame"), "1");
        if (page == 2) {
            EXPECT_EQ(sounds(), (std::vector<std::string>{"scratch_hooray", "(stop all)"}));
        }
    }
    EXPECT_EQ(value("get NEX", "ok"), "false");
    for (int page = 7; page >= 1; --page) {
        ASSERT_TRUE(ok("tap REV"));
        EXPECT_EQ(value("state", "absFrame"), std::to_string(339 + page));
        EXPECT_EQ(field("masky"), std::to_string(page));
    }
}

// Previous from page 2 starts page 1 over: fresh surfaces, no cell marked, the cover whole.
TEST_F(ScratchBook, PreviousFromPageTwoStartsOver) {
    openBook();
    const QImage covered = shot("covered");
    rub(distinctCells(30));
    ASSERT_TRUE(ok("tap NEX"));
    rub(distinctCells(20));
    EXPECT_EQ(field("Array_squer"), "20");
    ASSERT_TRUE(ok("tap REV"));
    EXPECT_EQ(value("state", "absFrame"), "340");
    EXPECT_EQ(field("Array_squer"), "0");
    EXPECT_EQ(field("doDraw"), "false");
    EXPECT_TRUE(sameImage(covered, shot("again")));
}

// The handlers stay after the book is left: on the main menu a rub still counts, and a release
// above half hides a cover that is gone and plays no show, since the menu has none.
TEST_F(ScratchBook, ReleaseElsewhereAfterLeavingShowsNothing) {
    openBook();
    rub(distinctCells(82));
    ASSERT_EQ(field("Percentag"), "51");
    driver.send("key back");
    driver.send("tick 4");
    ASSERT_EQ(value("state", "absFrame"), "10");
    driver.send("events");
    const QImage menu = shot("menu");
    driver.send("press 150 455");
    driver.send("move 250 455");
    driver.send("release 250 455");
    EXPECT_EQ(field("Percentag"), "51");
    EXPECT_EQ(field("N_S"), "95");
    EXPECT_EQ(value("state", "absFrame"), "10");
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(sameImage(menu, shot("menu-after")));
}

struct Surprise {
    int page;
    const char* name;
    const char* sound;
};

// Each surprise stands on its page under the name its tap plays: the tap silences everything,
// starts it with its sound and puts the success show back to rest (which the tap's own release
// started again, the page being past half).
TEST_F(ScratchBook, EverySurpriseAnswersItsTap) {
    const Surprise surprises[] = {
        {1, "q", "surprise_parrot"},   {2, "q2", "surprise_butterfly"}, {3, "q3", "surprise_astronaut"},
        {4, "q4", "surprise_octopus"}, {4, "a00", "surprise_fish"},     {5, "q5", "surprise_clown"},
        {6, "q6", "surprise_penguin"}, {7, "q7", "surprise_maracas"},   {8, "q8", "surprise_owl"},
        {8, "a000", "surprise_star"},
    };
    openBook();
    int page = 1;
    for (const Surprise& s : surprises) {
        while (page < s.page) {
            ASSERT_TRUE(ok("tap NEX"));
            ++page;
        }
        rub(distinctCells(82));
        ASSERT_EQ(value("get aaaaa", "frame"), "2") << s.name;
        driver.send("tick 40");
        driver.send("events");
        ASSERT_TRUE(ok(std::string("tap ") + s.name + "/a")) << s.name;
        EXPECT_EQ(sounds(), (std::vector<std::string>{"scratch_hooray", "(stop all)", s.sound})) << s.name;
        EXPECT_EQ(value(std::string("get ") + s.name, "frame"), "2") << s.name;
        EXPECT_EQ(value(std::string("get ") + s.name, "playing"), "true") << s.name;
        EXPECT_EQ(value("get aaaaa", "frame"), "1") << s.name;
        driver.send("tick 40");
        EXPECT_EQ(value(std::string("get ") + s.name, "frame"), "1") << s.name << " comes back to rest";
        EXPECT_EQ(value(std::string("get ") + s.name, "playing"), "false") << s.name;
    }
}

// Every page can be rubbed, revealed and turned in each language.
TEST_F(ScratchBook, EveryPageInEveryLanguage) {
    for (int language : {1, 3}) {
        DriverSession other;
        ASSERT_TRUE(other.started());
        auto send = [&](const std::string& c) { return other.send(c); };
        const char* buttons[] = {"@Symbol99_19/a", "@Symbol88_16/a", "@Symbol11_22/a"};
        const char* entries[] = {"@actios4_92/a", "@actios4_92/a", "@actios444_104/a"};
        send("tick 2");
        send(std::string("tap ") + buttons[language - 1]);
        send("tick 4");
        send(std::string("tap ") + entries[language - 1]);
        send("tick 24");
        for (int page = 1; page <= 8; ++page) {
            ASSERT_EQ(DriverSession::valueAt(send("state"), "absFrame"), std::to_string(339 + page))
                << language;
            send("press 400 250");
            for (const Cell& c : distinctCells(82)) send("move " + at(c));
            send("release " + at(distinctCells(82).back()));
            EXPECT_EQ(DriverSession::valueAt(send("get mask" + std::to_string(page)), "visible"), "false")
                << "language " << language << " page " << page;
            if (page < 8) {
                ASSERT_EQ(DriverSession::valueAt(send("tap NEX"), "ok"), "true");
            }
        }
    }
}

}  // namespace
}  // namespace tt::e2e

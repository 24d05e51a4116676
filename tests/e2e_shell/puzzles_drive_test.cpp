// The games section played to the end through `tunetoy --drive` on the real content: the smallest
// and the biggest shape puzzle solved by dragging, with a miss on the way; every find game
// finished, after a wrong tap that gets its soft "not that one"; every puzzle and find game on a page that a
// child reaches by touch, in each language. The members, their counts, pages and sounds are the rows of the
// games' tables.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

struct Member {
    const char* className;
    int count;  // pieces or targets
    bool puzzle;
    int page;  // of Scene 5
    const char* star;
    const char* good;
    const char* wrong;
    const char* miss;  // find games: the soft sound of a tap on another thing
};

// The rows of assets/tables/shape_puzzles.txt, then those of find_games.txt.
const Member members[] = {
#include "tests/e2e_shell/find_game_members.inc"
#include "tests/e2e_shell/shape_puzzle_members.inc"
};

// The puzzle with the fewest pieces, or with the most.
const Member& puzzleWith(bool most) {
    const Member* found = nullptr;
    for (const Member& m : members)
        if (m.puzzle && (!found || (most ? m.count > found->count : m.count < found->count))) found = &m;
    return *found;
}

const char* languageButton(int language) {
    return language == 1 ? "@Symbol99_19/a" : language == 2 ? "@Symbol88_16/a" : "@Symbol11_22/a";
}
const char* gamesEntry(int language) {
    return language == 1 ? "@actios3_91/a" : language == 2 ? "@actios33_97/a" : "@actios333_103/a";
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

class Games {
public:
    bool ok(const std::string& command) { return DriverSession::valueAt(d.send(command), "ok") == "true"; }
    std::string value(const std::string& command, const std::string& path) {
        return DriverSession::valueAt(d.send(command), path);
    }
    int absFrame() { return std::stoi(value("state", "absFrame")); }

    // From start-up to the games menu in a language.
    bool toMenu(int language) {
        if (!d.started()) return false;
        d.send("tick 2");
        if (!ok(std::string("tap ") + languageButton(language))) return false;
        d.send("tick 4");
        if (!ok(std::string("tap ") + gamesEntry(language))) return false;
        d.send("tick 24");
        return absFrame() == 231;
    }
    // A page of the games menu, by touch: frames 232 … 240 are pages 3 … 11.
    bool toPage(int page) {
        if (!ok("tap menu/page" + std::to_string(page) + "/a")) return false;
        d.send("tick 4");
        return absFrame() == 229 + page;
    }
    bool backToMenu() {
        if (!ok("tap back/a")) return false;
        d.send("tick 4");
        return absFrame() == 231;
    }
    Box bounds(const std::string& sel) {
        const QJsonArray b = d.send("get " + sel).value("bounds").toArray();
        return {b.at(0).toDouble(), b.at(1).toDouble(), b.at(2).toDouble(), b.at(3).toDouble()};
    }
    QJsonObject get(const std::string& sel) { return d.send("get " + sel); }
    // The sound starts and stops since the last call, as "stopAll" and sound names.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : d.send("events").value("events").toArray()) {
            const QJsonObject o = e.toObject();
            const QString t = o.value("t").toString();
            if (t == "stopAll") out.push_back("stopAll");
            if (t == "sound") out.push_back(o.value("name").toString().toStdString());
        }
        return out;
    }
    // Drags a puzzle piece by its middle onto the middle of a stage point.
    std::string drag(const std::string& piece, double x, double y) {
        return value("drag " + piece + " " + std::to_string(x) + " " + std::to_string(y), "ok");
    }

    DriverSession d;
};

std::string numbered(const std::string& prefix, int k) { return prefix + std::to_string(k); }

// Solves a puzzle of the current page with the driver's drags: first a drop of piece 1 on the
// shadow of piece 2 (a miss), then every piece onto its own shadow, last to first.
void solve(Games& g, const Member& m) {
    const std::string cls = m.className, star = m.star, wrong = m.wrong, good = m.good;
    const int n = m.count;
    const std::string puzzle = "@" + cls + "/";
    const Box before = g.bounds(puzzle + "shapeA1");
    const Box other = g.bounds(puzzle + "ShadowShapeA2");
    g.sounds();
    EXPECT_EQ(g.drag(puzzle + "shapeA1", other.cx(), other.cy()), "true");
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"stopAll", wrong})) << cls << " miss";
    const Box after = g.bounds(puzzle + "shapeA1");
    EXPECT_NEAR(after.x, before.x, 1) << cls << ": a missed piece goes back where it was picked up";
    EXPECT_NEAR(after.y, before.y, 1) << cls;
    EXPECT_EQ(g.value("get @" + cls, "fields.shapeATrue1"), "0");

    for (int step = 1; step <= n; ++step) {
        const int k = n + 1 - step;
        const Box shadow = g.bounds(puzzle + numbered("ShadowShapeA", k));
        EXPECT_EQ(g.drag(puzzle + numbered("shapeA", k), shadow.cx(), shadow.cy()), "true")
            << cls << " piece " << k;
        const std::vector<std::string> expected{"stopAll", step < n ? star : good};
        EXPECT_EQ(g.sounds(), expected) << cls << " piece " << k;
        EXPECT_EQ(g.value("get @" + cls, numbered("fields.shapeATrue", k)), "1") << cls << " piece " << k;
        const Box placed = g.bounds(puzzle + numbered("shapeA", k));
        EXPECT_NEAR(placed.x, shadow.x, 0.01) << cls << " piece " << k << " snaps onto its shadow";
        EXPECT_NEAR(placed.y, shadow.y, 0.01) << cls << " piece " << k;
        EXPECT_EQ(g.value("get " + puzzle + numbered("star", step), "visible"), "true")
            << cls << " star " << step;
        if (step < n) {
            EXPECT_EQ(g.value("get " + puzzle + numbered("star", step + 1), "visible"), "false") << cls;
            EXPECT_EQ(g.value("get " + puzzle + "goodM", "visible"), "false") << cls;
        }
    }
    EXPECT_EQ(g.value("get @" + cls, "fields.i"), "1");
    EXPECT_EQ(g.value("get " + puzzle + "goodM", "visible"), "true") << cls;
    EXPECT_EQ(g.value("get " + puzzle + "goodM", "frame"), "3") << cls;
    g.d.send("tick 12");
    EXPECT_EQ(g.value("get " + puzzle + "goodM", "frame"), "15") << cls;
    g.d.send("tick 60");
    const QJsonObject rest = g.get(puzzle + "goodM");
    EXPECT_EQ(DriverSession::valueAt(rest, "playing"), "false") << cls << ": the show ends resting";
    EXPECT_EQ(DriverSession::valueAt(rest, "frame"), DriverSession::valueAt(rest, "frames")) << cls;
    // ... with nothing of it left over the finished puzzle.
    const QJsonArray shown = rest.value("bounds").toArray();
    EXPECT_TRUE(shown.size() == 4 && shown[2].toDouble() == 0 && shown[3].toDouble() == 0)
        << cls << ": the show at rest still draws " << DriverSession::valueAt(rest, "width") << " x "
        << DriverSession::valueAt(rest, "height");
    // Solved stays solved: a further drag is silent and moves nothing.
    const Box placed = g.bounds(puzzle + "shapeA1");
    g.drag(puzzle + "shapeA1", 400, 240);
    EXPECT_TRUE(g.sounds().empty()) << cls;
    EXPECT_NEAR(g.bounds(puzzle + "shapeA1").x, placed.x, 0.01) << cls;
}

TEST(GamesByDrive, TheSmallestPuzzleIsSolvedWithAMissOnTheWay) {
    const Member& m = puzzleWith(false);
    Games g;
    ASSERT_TRUE(g.toMenu(2));
    ASSERT_TRUE(g.toPage(m.page));
    solve(g, m);
}

TEST(GamesByDrive, TheBiggestPuzzleIsSolvedWithAMissOnTheWay) {
    const Member& m = puzzleWith(true);
    Games g;
    ASSERT_TRUE(g.toMenu(3));
    ASSERT_TRUE(g.toPage(m.page));
    solve(g, m);
}

TEST(GamesByDrive, EveryFindGameIsFinishedByTappingItsTargets) {
    Games g;
    ASSERT_TRUE(g.toMenu(1));
    int page = 0;
    for (const Member& game : members) {
        if (game.puzzle) continue;
        if (game.page != page) {
            if (page) {
                ASSERT_TRUE(g.backToMenu());
            }
            ASSERT_TRUE(g.toPage(game.page));
            page = game.page;
        }
        const std::string sel = std::string("@") + game.className;
        g.sounds();
        // A wrong thing first: it wobbles, with the soft miss sound alone (nothing silenced), and no
        // star lights; then a tap on the picture's own drawing, beside the thing, sets off the puff.
        const std::string path =
            g.d.send("find " + sel).value("paths").toArray().first().toString().toStdString();
        EXPECT_EQ(g.value("tap " + sel + "/thing1", "target"), path + "/thing1") << game.className;
        EXPECT_EQ(g.sounds(), std::vector<std::string>{game.miss}) << game.className << " wrong thing";
        EXPECT_EQ(g.value("get " + sel + "/thing1", "frame"), "2") << game.className;
        EXPECT_EQ(g.value("get " + sel + "/thing1", "playing"), "true") << game.className;
        EXPECT_EQ(g.value("get " + sel + "/star1", "visible"), "false") << game.className;
        const Box picture = g.bounds(sel + "/hint");
        const QJsonObject ground = g.d.send("tap " + std::to_string(picture.x + 4) + " " +
                                            std::to_string(picture.y + picture.h + 14));
        EXPECT_EQ(DriverSession::valueAt(ground, "target"), path) << game.className;
        EXPECT_EQ(g.sounds(), std::vector<std::string>{game.miss}) << game.className << " the picture";
        EXPECT_EQ(g.value("get " + sel + "/missMark", "frame"), "2") << game.className;
        g.d.send("tick 20");
        EXPECT_EQ(g.value("get " + sel + "/thing1", "frame"), "1") << game.className << ": the wobble rests";
        EXPECT_EQ(g.value("get " + sel + "/missMark", "frame"), "1") << game.className;
        EXPECT_EQ(g.value("get " + sel, "fields.i"), "0") << game.className;
        for (int k = 1; k <= game.count; ++k) {
            const QJsonObject tap = g.d.send("tap " + sel + "/" + numbered("shapeA", k));
            EXPECT_NE(DriverSession::valueAt(tap, "target").find(numbered("shapeA", k)), std::string::npos)
                << game.className << ": target " << k << " takes a tap at its middle";
            const std::vector<std::string> expected{"stopAll", k < game.count ? game.star : game.good};
            EXPECT_EQ(g.sounds(), expected) << game.className << " target " << k;
            EXPECT_EQ(g.value("get " + sel, numbered("fields.shapeAV", k)), "1") << game.className;
            // Found once: a second tap counts nothing.
            g.d.send("tap " + sel + "/" + numbered("shapeA", k));
            EXPECT_TRUE(g.sounds().empty()) << game.className << " target " << k;
        }
        EXPECT_EQ(g.value("get " + sel + "/goodM", "visible"), "true") << game.className;
        EXPECT_EQ(g.value("get " + sel + "/goodM", "frame"), "3") << game.className;
    }
}

class GamesReached : public ::testing::TestWithParam<int> {};

// Every member stands on one of the pages 3 … 11 reached from the games menu; on it every piece,
// shadow and target is at least about 60 units across and on the stage, no loose piece starts
// within reach of its shadow, and the star row runs the reading way.
TEST_P(GamesReached, EveryMemberStandsOnAPageReachedByTouch) {
    Games g;
    ASSERT_TRUE(g.toMenu(GetParam()));
    std::map<std::string, std::set<int>> pages;
    for (int page = 3; page <= 11; ++page) {
        ASSERT_TRUE(g.toPage(page)) << "page " << page;
        for (const Member& m : members) {
            const QJsonArray paths = g.d.send(std::string("find @") + m.className).value("paths").toArray();
            if (paths.isEmpty()) continue;
            pages[m.className].insert(page);
            const std::string sel = std::string("@") + m.className + "/";
            for (int k = 1; k <= m.count; ++k) {
                std::vector<std::string> parts{numbered("shapeA", k)};
                if (m.puzzle) parts.push_back(numbered("ShadowShapeA", k));
                for (const auto& part : parts) {
                    const Box b = g.bounds(sel + part);
                    EXPECT_GE(std::min(b.w, b.h), 60) << m.className << "/" << part;
                    EXPECT_TRUE(b.x >= 0 && b.y >= 76 && b.x + b.w <= 800 && b.y + b.h <= 480)
                        << m.className << "/" << part << " lies off the page";
                }
                if (m.puzzle) {
                    const Box p = g.bounds(sel + numbered("shapeA", k));
                    const Box s = g.bounds(sel + numbered("ShadowShapeA", k));
                    EXPECT_FALSE(std::fabs(p.cx() - s.cx()) <= p.w / 2 &&
                                 std::fabs(p.cy() - s.cy()) <= p.h / 2)
                        << m.className << " piece " << k << " starts within reach of its shadow";
                }
            }
            // The star row fills in the reading direction: from the right in Arabic.
            const double first = g.bounds(sel + "star1").x;
            const double last = g.bounds(sel + numbered("star", m.count)).x;
            EXPECT_TRUE(GetParam() == 1 ? first > last : first < last) << m.className << " star row";
        }
        ASSERT_TRUE(g.backToMenu()) << "page " << page;
    }
    for (const Member& m : members) {
        EXPECT_EQ(pages[m.className].size(), 1u)
            << m.className << " is on " << pages[m.className].size() << " pages";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GamesReached, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

}  // namespace
}  // namespace tt::e2e

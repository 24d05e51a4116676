// The colouring page on the real content, through the driver: it is reached by touch in each
// language; three colours fill three regions and the picture shows them with its lines still
// black; zoom, drag and zoom out bring the picture back; clear whitens the regions.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

// Both lists are indexed with language - 1, in the order Arabic, English, French.
const char* kLanguageButtons[] = {"@Symbol99_19/a", "@Symbol88_16/a", "@Symbol11_22/a"};
const char* kGamesEntries[] = {"@actios3_91/a", "@actios33_97/a", "@actios333_103/a"};
const char* kPageButton = "@Symbol17copy20_273/a";  // the games menu's last card
// Commands name the page by this selector, while replies name it by its path, "colouring"; choose
// sends the one and compares with the other.
const std::string kPage = "@tt01_805";

// Stage points of the drawn picture (it stands at (14, 90) on the stage, not zoomed).
struct Spot {
    const char* region;
    int x, y;
};
// With the picture at (14, 90), this is (76, 70) inside it, the pair from which the zoom test
// works out its new stage point.
constexpr Spot kSunMiddle{"sun", 90, 160};
constexpr Spot kBearForehead{"bear_head", 164, 205};
constexpr Spot kSky{"sky", 54, 270};
constexpr int kSunEdgeX = 123, kSunEdgeY = 160;  // on the line round the sun
constexpr int kHeadTopX = 164, kHeadTopY = 188;  // on the line round the bear's head

// Each test starts with a new session and an empty picture folder. The helpers turn driver
// commands into something to compare; shot and soundsSinceLastLook also change state, the first by
// numbering its files, the second by taking the events so far.
class ColouringDrive : public ::testing::Test {
protected:
    std::string value(const std::string& command, const std::string& path) {
        return DriverSession::valueAt(driver().send(command), path);
    }
    // Takes a single key, not a dotted path as value does, and reads 0 where the reply has no such
    // number.
    double number(const std::string& command, const std::string& path) {
        return driver().send(command).value(QString::fromStdString(path)).toDouble();
    }
    bool ok(const std::string& command) { return value(command, "ok") == "true"; }

    // Start, the language, the games section, its last page: all by taps.
    void reachThePage(int language) {
        // A failed ASSERT leaves this helper only, not the test that called it; a caller that must
        // stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(driver().started());
        driver().send("tick 2");
        ASSERT_TRUE(ok(std::string("tap ") + kLanguageButtons[language - 1]));
        driver().send("tick 4");
        ASSERT_TRUE(ok(std::string("tap ") + kGamesEntries[language - 1]));
        driver().send("tick 24");
        ASSERT_TRUE(ok(std::string("tap ") + kPageButton));
        driver().send("tick 4");
        const QJsonObject st = driver().send("state");
        ASSERT_EQ(DriverSession::valueAt(st, "scene"), "Scene 5");
        ASSERT_EQ(DriverSession::valueAt(st, "frame"), "12");
        // The selector must match just one clip, since the commands after this address the page by
        // it alone.
        ASSERT_EQ(driver().send("find " + kPage).value("paths").toArray().size(), 1);
    }

    // Comparing the target shows that the tap landed on this very button and not on something
    // drawn over it.
    void choose(const std::string& button) {
        EXPECT_EQ(value("tap " + kPage + "/pallet_mc/" + button, "target"), "colouring/pallet_mc/" + button);
    }
    // Checks only where the tap landed; the colour it left is for the caller to read with tintOf
    // or from a shot.
    void fill(const Spot& s) {
        EXPECT_EQ(value("tap " + std::to_string(s.x) + " " + std::to_string(s.y), "target"),
                  std::string("colouring/color_mc/") + s.region);
    }
    // The region's colour transform as red, green and blue offsets with zero multipliers: a tint.
    std::string tintOf(const std::string& child) {
        const QJsonObject ct = driver().send("get " + kPage + "/" + child).value("colorTransform").toObject();
        // A reply without a colorTransform object gives an empty one here, and that counts as
        // untouched.
        if (ct.isEmpty()) return "identity";
        // With the colour multipliers at 0 and alpha at 1 the clip's own colours drop out and the
        // offsets alone give the colour: ro 204, go 102, bo 0 reads CC6600.
        if (ct.value("rm").toDouble() != 0 || ct.value("gm").toDouble() != 0 ||
            ct.value("bm").toDouble() != 0 || ct.value("am").toDouble() != 1)
            return "not a tint";
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", ct.value("ro").toInt(), ct.value("go").toInt(),
                      ct.value("bo").toInt());
        return hex;
    }
    QImage shot() {
        // The count gives each shot its own file, so a later one in the same test does not
        // overwrite an earlier one.
        const QString file = dir.path() + "/shot" + QString::number(++shots) + ".png";
        EXPECT_TRUE(ok("shot " + file.toStdString()));
        return QImage(file);
    }
    // The colour of a pixel as RRGGBB.
    static std::string colourAt(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.red(), c.green(), c.blue());
        return hex;
    }
    // Whether the pixel has the colour 0xRRGGBB, give or take the last bits of blending.
    static bool shows(const QImage& image, int x, int y, unsigned rgb) {
        // Each channel may differ by 2: for 0x3399FF, red is 51 and passes from 49 to 53. The
        // casts to int keep the subtraction signed; in unsigned a darker pixel would wrap to a
        // huge difference.
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - static_cast<int>((rgb >> 16) & 0xFF)) <= 2 &&
               std::abs(c.green() - static_cast<int>((rgb >> 8) & 0xFF)) <= 2 &&
               std::abs(c.blue() - static_cast<int>(rgb & 0xFF)) <= 2;
    }
    std::vector<std::string> soundsSinceLastLook() {
        std::vector<std::string> out;
        // Reading empties the list, so tests call this once before the step they watch and throw
        // the result away.
        for (const auto& e : driver().send("events").value("events").toArray()) {
            const QJsonObject o = e.toObject();
            if (o.value("t") == "sound") out.push_back(o.value("name").toString().toStdString());
            if (o.value("t") == "stopAll") out.push_back("stopAll");
        }
        return out;
    }

    DriverSession& driver() { return *session; }

    // Held by pointer so that a test can swap in a new session halfway.
    std::unique_ptr<DriverSession> session = std::make_unique<DriverSession>();
    QTemporaryDir dir;
    int shots = 0;
};

TEST_F(ColouringDrive, ThreeColoursFillThreeRegionsAndTheLinesStayBlack) {
    reachThePage(2);
    const QImage before = shot();
    EXPECT_TRUE(shows(before, kSunMiddle.x, kSunMiddle.y, 0xFFFFFF))
        << colourAt(before, kSunMiddle.x, kSunMiddle.y);
    EXPECT_TRUE(shows(before, kSunEdgeX, kSunEdgeY, 0x000000)) << colourAt(before, kSunEdgeX, kSunEdgeY);
    soundsSinceLastLook();

    choose("red_btn");
    fill(kSunMiddle);
    choose("brown_btn");
    fill(kBearForehead);
    choose("b2_btn");
    fill(kSky);
    // each colour taken dabs its brush, each fill plinks; nothing silences the sounds before
    EXPECT_EQ(soundsSinceLastLook(),
              (std::vector<std::string>{"brush_dab", "aaad", "brush_dab", "aaad", "brush_dab", "aaad"}));
    EXPECT_EQ(tintOf("color_mc/sun"), "FF0000");
    EXPECT_EQ(tintOf("color_mc/bear_head"), "CC6600");
    EXPECT_EQ(tintOf("color_mc/sky"), "3399FF");
    EXPECT_EQ(tintOf("currentColor_mc"), "3399FF");
    EXPECT_EQ(tintOf("color_mc/lines_movie"), "identity");

    driver().send("tick 30");  // the fill marker has played out
    const QImage after = shot();
    EXPECT_TRUE(shows(after, kSunMiddle.x, kSunMiddle.y, 0xFF0000))
        << colourAt(after, kSunMiddle.x, kSunMiddle.y);
    EXPECT_TRUE(shows(after, kBearForehead.x, kBearForehead.y, 0xCC6600))
        << colourAt(after, kBearForehead.x, kBearForehead.y);
    EXPECT_TRUE(shows(after, kSky.x, kSky.y, 0x3399FF)) << colourAt(after, kSky.x, kSky.y);
    EXPECT_TRUE(shows(after, kSunEdgeX, kSunEdgeY, 0x000000)) << colourAt(after, kSunEdgeX, kSunEdgeY);
    EXPECT_TRUE(shows(after, kHeadTopX, kHeadTopY, 0x000000)) << colourAt(after, kHeadTopX, kHeadTopY);
    // the swatch shows the last colour
    const QJsonArray swatch = driver().send("get " + kPage + "/currentColor_mc").value("bounds").toArray();
    // bounds holds left, top, width and height, so this is the middle of the swatch, away from its
    // edges.
    const int sx = static_cast<int>(swatch[0].toDouble() + swatch[2].toDouble() / 2);
    const int sy = static_cast<int>(swatch[1].toDouble() + swatch[3].toDouble() / 2);
    EXPECT_TRUE(shows(after, sx, sy, 0x3399FF)) << colourAt(after, sx, sy);

    // a tap on a line fills nothing and sounds nothing
    EXPECT_EQ(value("tap " + std::to_string(kSunEdgeX) + " " + std::to_string(kSunEdgeY), "target"),
              "colouring/color_mc/lines_movie");
    EXPECT_EQ(soundsSinceLastLook(), std::vector<std::string>{});
    EXPECT_EQ(tintOf("color_mc/sun"), "FF0000");

    // clear: regions white, lines black, the colour and the swatch kept
    EXPECT_TRUE(ok("tap " + kPage + "/eraseColore"));
    EXPECT_EQ(tintOf("color_mc/sun"), "FFFFFF");
    EXPECT_EQ(tintOf("color_mc/sky"), "FFFFFF");
    // Clearing tints the lines black, so they no longer read "identity" as they did after the
    // fills, though on the picture they look the same.
    EXPECT_EQ(tintOf("color_mc/lines_movie"), "000000");
    EXPECT_EQ(tintOf("currentColor_mc"), "3399FF");
    const QImage cleared = shot();
    EXPECT_TRUE(shows(cleared, kSunMiddle.x, kSunMiddle.y, 0xFFFFFF))
        << colourAt(cleared, kSunMiddle.x, kSunMiddle.y);
    EXPECT_TRUE(shows(cleared, kSky.x, kSky.y, 0xFFFFFF)) << colourAt(cleared, kSky.x, kSky.y);
    EXPECT_TRUE(shows(cleared, kSunEdgeX, kSunEdgeY, 0x000000)) << colourAt(cleared, kSunEdgeX, kSunEdgeY);
    EXPECT_TRUE(shows(cleared, sx, sy, 0x3399FF)) << colourAt(cleared, sx, sy);
}

TEST_F(ColouringDrive, ZoomInDragAndZoomOutBackToTheStoredPosition) {
    reachThePage(2);
    const std::string picture = "get " + kPage + "/color_mc";
    const double width = number(picture, "width");
    EXPECT_EQ(value("get " + kPage + "/BBmm", "visible"), "false");

    EXPECT_TRUE(ok("tap " + kPage + "/BBBB"));
    EXPECT_DOUBLE_EQ(number(picture, "width"), 2 * width);
    EXPECT_EQ(value("get " + kPage, "fields.Move_YN"), "1");
    // The position before zooming is kept in LeftXX and TopXX; zooming out returns to it, not to
    // where the drag ended.
    EXPECT_EQ(value("get " + kPage, "fields.LeftXX"), "14");
    EXPECT_EQ(value("get " + kPage, "fields.TopXX"), "90");
    EXPECT_EQ(value("get " + kPage + "/BBBB", "visible"), "false");
    EXPECT_EQ(value("get " + kPage + "/BBmm", "visible"), "true");

    soundsSinceLastLook();
    // Zoomed, a press on the picture takes hold of it, and the moves then carry it along. From
    // press to release the pointer goes 100 left and 50 up, so the picture ends at 14 - 100 = -86
    // and 90 - 50 = 40.
    driver().send("press 300 300");
    EXPECT_EQ(value("state", "dragging"), "colouring/color_mc");
    driver().send("move 250 280");
    driver().send("move 200 250");
    driver().send("release 200 250");
    EXPECT_EQ(value("state", "dragging"), "null");
    EXPECT_DOUBLE_EQ(number(picture, "x"), -86);
    EXPECT_DOUBLE_EQ(number(picture, "y"), 40);
    EXPECT_EQ(value("get " + kPage, "fields.EMoveX"), "-86");
    EXPECT_EQ(value("get " + kPage, "fields.EMoveY"), "40");
    EXPECT_EQ(soundsSinceLastLook(), std::vector<std::string>{});  // the drag filled nothing

    // zoomed and moved, a plain tap still fills: the sun's middle is now at stage (-86 + 2 * 76, 40 + 2 * 70)
    choose("yellow_btn");
    fill({"sun", 66, 180});
    EXPECT_EQ(tintOf("color_mc/sun"), "FFFF00");

    EXPECT_TRUE(ok("tap " + kPage + "/BBmm"));
    EXPECT_DOUBLE_EQ(number(picture, "width"), width);
    EXPECT_DOUBLE_EQ(number(picture, "x"), 14);
    EXPECT_DOUBLE_EQ(number(picture, "y"), 90);
    EXPECT_EQ(value("get " + kPage, "fields.Move_YN"), "0");
    EXPECT_EQ(value("get " + kPage + "/BBBB", "visible"), "true");
    EXPECT_EQ(value("get " + kPage + "/BBmm", "visible"), "false");
    fill(kSunMiddle);  // back where it was drawn
}

TEST_F(ColouringDrive, EveryPaletteButtonGivesItsColourWithTheDabOfABrush) {
    reachThePage(1);
    // The second string is what tintOf must return, six upper-case digits, whatever the button is
    // called: blue_btn gives 00AA84.
    const std::pair<const char*, const char*> palette[] = {
        {"white_btn", "FFFFFF"},  {"gray_btn", "727272"},  {"magenta_btn", "FF58AA"}, {"cyan_btn", "00CCFF"},
        {"blue_btn", "00AA84"},   {"green_btn", "00B700"}, {"purpal_btn", "9966FF"},  {"red_btn", "FF0000"},
        {"yellow_btn", "FFFF00"}, {"brown_btn", "CC6600"}, {"orange_btn", "FF9900"},  {"black_btn", "000000"},
        {"blue2_btn", "0033FF"},  {"r2_btn", "B90000"},    {"r3_btn", "FF99FF"},      {"b2_btn", "3399FF"},
        {"o2_btn", "FFCC00"},     {"g2_btn", "00FF00"},    {"o3_btn", "FFCC99"},      {"g3_btn", "CCCCCC"},
        {"r4_btn", "FFDDFF"},     {"g4_btn", "BBFF00"},    {"r5_btn", "FF66FF"},      {"r6_btn", "CC9900"},
    };
    soundsSinceLastLook();
    for (const auto& [button, colour] : palette) {
        choose(button);
        EXPECT_EQ(tintOf("currentColor_mc"), colour) << button;
        EXPECT_EQ(soundsSinceLastLook(), std::vector<std::string>{"brush_dab"}) << button;
    }
}

// A tap somewhere in each region's bounds lands on that region and fills it.
TEST_F(ColouringDrive, EveryRegionOfThePictureCanBeFilled) {
    reachThePage(2);
    // One colour serves the whole test: a tap that misses its region may fill a neighbour, which
    // does no harm as each region must end in 9966FF anyway.
    choose("purpal_btn");
    const QJsonArray children = driver().send("get " + kPage + "/color_mc").value("children").toArray();
    EXPECT_GE(children.size(), 21);  // at least twenty regions, and the line art
    int regions = 0;
    for (const auto& c : children) {
        const std::string name = c.toString().toStdString();
        if (name == "lines_movie") continue;
        ++regions;
        const QJsonArray b = driver().send("get " + kPage + "/color_mc/" + name).value("bounds").toArray();
        const double x0 = b[0].toDouble(), y0 = b[1].toDouble(), w = b[2].toDouble(), h = b[3].toDouble();
        bool hit = false;
        // Tries the inner points of a 12 by 12 grid over the bounds and stops at the first that
        // lands. A region 120 wide from x 60 is tried at 70, 80 and so on to 170. A region whose
        // middle is a hole or lies under a neighbour still gets its chance this way.
        for (int j = 1; j < 12 && !hit; ++j) {
            for (int i = 1; i < 12 && !hit; ++i) {
                const std::string at =
                    std::to_string(x0 + w * i / 12) + " " + std::to_string(y0 + h * j / 12);
                hit = value("tap " + at, "target") == "colouring/color_mc/" + name;
            }
        }
        EXPECT_TRUE(hit) << name << " takes no tap";
        // Where no point landed the region must still be as it was, so a miss is told apart from a
        // fill in the wrong colour.
        EXPECT_EQ(tintOf("color_mc/" + name), hit ? "9966FF" : "identity") << name;
    }
    EXPECT_GE(regions, 20);
    EXPECT_EQ(tintOf("color_mc/lines_movie"), "identity");
    // The tint goes on each region, not on the picture that holds them, or the lines would take it
    // too.
    EXPECT_EQ(tintOf("color_mc"), "identity");
}

TEST_F(ColouringDrive, LeavingThePageMidDragForgetsItAllAndTheNextVisitStartsAfresh) {
    reachThePage(3);
    choose("red_btn");
    fill(kSunMiddle);
    EXPECT_TRUE(ok("tap " + kPage + "/BBBB"));
    // No release follows: back is pressed while the picture is still held, and the release comes
    // once the page has been left.
    driver().send("press 300 300");
    EXPECT_EQ(value("state", "dragging"), "colouring/color_mc");
    EXPECT_EQ(value("key back", "handled"), "true");
    driver().send("tick 4");
    driver().send("release 200 250");
    EXPECT_EQ(value("state", "dragging"), "null");

    // The language stays chosen, so the way back starts at the games entry; index 2 is language 3.
    ASSERT_TRUE(ok(std::string("tap ") + kGamesEntries[2]));
    driver().send("tick 24");
    ASSERT_TRUE(ok(std::string("tap ") + kPageButton));
    driver().send("tick 4");
    EXPECT_EQ(tintOf("color_mc/sun"), "identity");
    EXPECT_EQ(tintOf("currentColor_mc"), "identity");
    EXPECT_EQ(value("get " + kPage, "fields.Move_YN"), "0");
    EXPECT_EQ(number("get " + kPage + "/color_mc", "x"), 14);
    EXPECT_EQ(value("get " + kPage + "/BBBB", "visible"), "true");
    EXPECT_EQ(value("get " + kPage + "/BBmm", "visible"), "false");
    // the new page drags, and a release ends its drag
    EXPECT_TRUE(ok("tap " + kPage + "/BBBB"));
    // The pointer goes 20 to the left, so x ends at 14 - 20 = -6, reckoned from the new page's
    // start and not from the earlier visit.
    driver().send("press 300 300");
    driver().send("move 280 290");
    driver().send("release 280 290");
    EXPECT_EQ(value("state", "dragging"), "null");
    EXPECT_EQ(number("get " + kPage + "/color_mc", "x"), -6);
}

TEST_F(ColouringDrive, ReachedByTouchAndColouredInEachLanguage) {
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        // The language is picked at the start of a session, so each further one needs a new
        // session. The new one is built before the old one is destroyed, so for a moment both
        // exist.
        if (language > 1) session = std::make_unique<DriverSession>();
        ASSERT_NO_FATAL_FAILURE(reachThePage(language));
        EXPECT_EQ(value("state", "fields.FrameLang"), std::to_string(language));
        choose("green_btn");
        fill(kSunMiddle);
        EXPECT_EQ(tintOf("color_mc/sun"), "00B700");
    }
}

}  // namespace
}  // namespace tt::e2e

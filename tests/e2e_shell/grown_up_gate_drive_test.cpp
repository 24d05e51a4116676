// The grown-up's gate through `tunetoy --drive` on the real content, in each language, as a
// grown-up passes it: read the instruction, find the keys that show its numbers, tap them. Nothing
// leaves the app before the right digits; kiosk mode puts quitting behind the gate too; the
// adverts' frequency cap and request tags.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <string>
#include <vector>

#include "driver_session.h"
#include "gate_reading.h"

namespace tt::e2e {
namespace {

std::string language(int l) { return l == 1 ? "langAr" : l == 2 ? "langEn" : "langFr"; }

void toMainMenu(DriverSession& app, int l) {
    app.send("tick 3");
    app.send("tap " + language(l));
    EXPECT_EQ(DriverSession::valueAt(app.send("tick 10"), "frame"), "10");
}

// In each language the main menu's shopping bag and the exit panel's "More apps" open the
// developer page only after the right digits; a wrong digit asks again and opens nothing; the
// close button and Back open nothing.
TEST(GrownUpGateDrive, EachWayOutOfTheMenusOpensOnlyAfterTheRightDigits) {
    for (int l = 1; l <= 3; ++l) {
        DriverSession app;
        ASSERT_TRUE(app.started());
        toMainMenu(app, l);
        Gate gate{app, l};
        app.send("tap @SymbolSFA_109/p1_Button");
        ASSERT_TRUE(gate.open()) << l;
        EXPECT_EQ(DriverSession::valueAt(app.send("get grownUpGate"), "label"),
                  "language " + std::to_string(l));
        EXPECT_EQ(DriverSession::valueAt(app.send("state"), "banner.visible"), "false");

        const Digits first = gate.asked();
        ASSERT_EQ(first.size(), 3u)
            << app.send("get grownUpGate/say" + std::to_string(l))["text"].toString().toStdString();
        int wrong = 1;
        while (wrong == first[0]) ++wrong;
        app.send("events");
        gate.tap(wrong);
        EXPECT_TRUE(gate.open());
        EXPECT_EQ(DriverSession::valueAt(app.send("get grownUpGate"), "fields.wrongTries"), "1");
        EXPECT_TRUE(eventsOfType(app.send("events"), "openUrl").empty());

        const QJsonObject passed = gate.pass();
        const auto opened = eventsOfType(passed, "openUrl");
        ASSERT_EQ(opened.size(), 1u) << l;
        EXPECT_TRUE(opened[0]["url"].toString().startsWith("https://play.google.com/store/apps/dev?id="));
        EXPECT_EQ(DriverSession::valueAt(app.send("state"), "banner.visible"), "true")
            << "the screen is as it was";

        // The exit panel's "More apps": closed by its button, then by Back, then passed.
        app.send("key back");
        app.send("tap ExitClipe/ourApps1m1");
        ASSERT_TRUE(gate.open());
        app.send("tap grownUpGate/btnClose");
        EXPECT_FALSE(gate.open());
        app.send("tap ExitClipe/ourApps1m1");
        EXPECT_EQ(DriverSession::valueAt(app.send("key back"), "handled"), "true");
        EXPECT_FALSE(gate.open());
        EXPECT_EQ(DriverSession::valueAt(app.send("get ExitClipe"), "visible"), "true") << "the panel stays";
        EXPECT_TRUE(eventsOfType(app.send("events"), "openUrl").empty());
        app.send("tap ExitClipe/ourApps1m1");
        EXPECT_EQ(eventsOfType(gate.pass(), "openUrl").size(), 1u);
        // A slot whose link did not arrive shows words, not an address: it asks no gate.
        app.send("tap ExitClipe/demo2Ax");
        EXPECT_FALSE(gate.open());
        // Yes quits at once outside kiosk mode.
        app.send("tap ExitClipe/button_yes");
        EXPECT_EQ(DriverSession::valueAt(app.send("state"), "quit"), "true");
    }
}

// On the start screen, before a language is chosen, the gate says its instruction in all three
// languages, each naming the same numbers.
TEST(GrownUpGateDrive, TheStartScreenGateSpeaksEveryLanguage) {
    DriverSession app;
    app.send("tick 3");
    app.send("tap p1_Button");
    EXPECT_EQ(DriverSession::valueAt(app.send("get grownUpGate"), "label"), "every language");
    Gate ar{app, 1}, en{app, 2}, fr{app, 3};
    const Digits asked = en.asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(ar.asked(), asked);
    EXPECT_EQ(fr.asked(), asked);
    // Under the gate the door takes no tap.
    app.send("tap exit_btns2");
    EXPECT_EQ(DriverSession::valueAt(app.send("state"), "quit"), "false");
    EXPECT_EQ(eventsOfType(en.pass(), "openUrl").size(), 1u);
}

// Kiosk mode: Back is never left to the platform, and the door and the exit panel's Yes quit only
// after the right digits.
TEST(GrownUpGateDrive, KioskModeQuitsOnlyThroughTheGate) {
    DriverSession app({"--kiosk"});
    app.send("tick 3");
    EXPECT_EQ(DriverSession::valueAt(app.send("key back"), "handled"), "true");
    EXPECT_EQ(DriverSession::valueAt(app.send("state"), "quit"), "false");
    app.send("tap exit_btns2");
    Gate gate{app, 2};
    ASSERT_TRUE(gate.open());
    app.send("tap grownUpGate/btnClose");
    EXPECT_EQ(DriverSession::valueAt(app.send("state"), "quit"), "false");

    app.send("tap langFr");
    app.send("tick 10");
    app.send("key back");
    app.send("tap ExitClipe/button_yes");
    gate.lang = 3;
    ASSERT_TRUE(gate.open());
    EXPECT_EQ(eventsOfType(gate.pass(), "quit").size(), 1u);
    EXPECT_EQ(DriverSession::valueAt(app.send("state"), "quit"), "true");
}

// --interstitial-interval lets one interstitial show per interval; every advert request carries
// the children's tags.
TEST(GrownUpGateDrive, InterstitialsKeepTheirIntervalAndRequestsTheirTags) {
    DriverSession app({"--interstitial-interval=60"});
    toMainMenu(app, 2);
    const QJsonObject state = app.send("state");
    EXPECT_EQ(DriverSession::valueAt(state, "adRequest.childDirected"), "true");
    EXPECT_EQ(DriverSession::valueAt(state, "adRequest.underAgeOfConsent"), "true");
    EXPECT_EQ(DriverSession::valueAt(state, "adRequest.maxAdContentRating"), "G");
    EXPECT_EQ(DriverSession::valueAt(state, "adRequest.nonPersonalised"), "true");

    // Into a section and back to the main menu, with the advert network delivering at once.
    auto round = [&](bool expectShown) {
        app.send("ads deliver");
        app.send("tap act/section1");
        const std::string showing = DriverSession::valueAt(app.send("state"), "interstitial.showing");
        app.send("ads close");
        app.send("key back");
        app.send("tick 10");
        EXPECT_EQ(showing, expectShown ? "true" : "false");
    };
    round(true);
    round(false);  // within 60 s of the last one
    app.send("tick " + std::to_string(60 * 24));
    app.send("tap act/section1");  // a load asked for at the main menu's last visit: still capped
    app.send("key back");
    app.send("tick 10");
    round(true);
}

}  // namespace
}  // namespace tt::e2e

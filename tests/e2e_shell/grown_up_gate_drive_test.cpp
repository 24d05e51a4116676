// The grown-up's gate through `tunetoy --drive` on the real content, in each language, as a
// grown-up passes it: read the instruction, find the keys that show its numbers, tap them. Nothing
// leaves the app before the right digits; kiosk mode puts quitting behind the gate too; the
// adverts' frequency cap and request tags.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <map>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

using Digits = std::vector<int>;

// The numbers 1 to 9 as each language writes them in the instruction (Arabic after "on").
const std::map<int, std::vector<std::string>> NumberWords = {
    {1, {"واحد", "اثنين", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"}},
    {2, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}},
    {3, {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"}},
};

// The digits an instruction names, in the order it names them: its words split at spaces and
// commas (Latin or Arabic), each looked up in the language's number words.
Digits readInstruction(const std::string& text, int language) {
    Digits out;
    std::string word;
    auto flush = [&] {
        const auto& words = NumberWords.at(language);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (word == words[i]) out.push_back(static_cast<int>(i) + 1);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool arabicComma = text.compare(i, 2, "\xD8\x8C") == 0;  // U+060C
        if (text[i] == ' ' || text[i] == ',' || arabicComma) {
            flush();
            if (arabicComma) ++i;
        } else {
            word += text[i];
        }
    }
    flush();
    return out;
}

std::string language(int l) { return l == 1 ? "langAr" : l == 2 ? "langEn" : "langFr"; }

std::vector<QJsonObject> eventsOfType(const QJsonObject& answer, const char* type) {
    std::vector<QJsonObject> out;
    for (const QJsonValue& e : answer["events"].toArray())
        if (e.toObject()["t"].toString() == type) out.push_back(e.toObject());
    return out;
}

struct Gate {
    DriverSession& app;
    int lang;  // the instruction field read: say1, say2 or say3

    bool open() { return app.send("get grownUpGate")["visible"].toBool(); }
    Digits asked() {
        return readInstruction(app.send("get grownUpGate/say" + std::to_string(lang))["text"].toString().toStdString(),
                               lang);
    }
    // The key that shows a digit, found by its name, as the driver reads every button.
    void tap(int digit) {
        const QJsonObject a = app.send("tap grownUpGate/key" + std::to_string(digit));
        EXPECT_EQ(DriverSession::valueAt(a, "target"), "grownUpGate/key" + std::to_string(digit));
    }
    // Taps the right digits, checking that nothing leaves before the last one; returns the events
    // that the last one brought.
    QJsonObject pass() {
        const Digits digits = asked();
        EXPECT_EQ(digits.size(), 3u) << "the instruction names three numbers";
        if (digits.size() != 3) return {};
        app.send("events");
        tap(digits[0]);
        tap(digits[1]);
        const QJsonObject before = app.send("events");
        EXPECT_TRUE(eventsOfType(before, "openUrl").empty());
        EXPECT_TRUE(eventsOfType(before, "quit").empty());
        tap(digits[2]);
        EXPECT_FALSE(open());
        return app.send("events");
    }
};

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
        EXPECT_EQ(DriverSession::valueAt(app.send("get grownUpGate"), "label"), "language " + std::to_string(l));
        EXPECT_EQ(DriverSession::valueAt(app.send("state"), "banner.visible"), "false");

        const Digits first = gate.asked();
        ASSERT_EQ(first.size(), 3u) << app.send("get grownUpGate/say" + std::to_string(l))["text"].toString().toStdString();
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
        EXPECT_EQ(DriverSession::valueAt(app.send("state"), "banner.visible"), "true") << "the screen is as it was";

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

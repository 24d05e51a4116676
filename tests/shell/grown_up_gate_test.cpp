// The grown-up's gate on the shell fixture: what opens it, the right digits that carry its request
// out, and every way it closes doing nothing; its words, its shuffled keys, the banner and the taps
// it keeps from the screen under it; kiosk mode and the gate turned off.
#include "shell/grown_up_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "platform/random_source.h"
#include "shell_app.h"

namespace tt {
namespace {

constexpr const char* DeveloperPage =
    "openUrl https://play.google.com/store/apps/dev?id=Tunetoy%20Studio%26x%3D1";

GrownUpGate& gateOf(ShellApp& app) {
    GrownUpGate* gate = GrownUpGate::of(app.root());
    EXPECT_NE(gate, nullptr);
    return *gate;
}

// On the start screen, the more-apps button opens the gate; the events until then are taken.
void openOnStartScreen(ShellApp& app) {
    app.tick(2);
    ASSERT_EQ(app.where(), "Scene 1 frame 3");
    app.takeEvents();
    app.tap("p1_Button");
    ASSERT_TRUE(gateOf(app).isOpen());
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll"}));
}

void toMainMenu(ShellApp& app, int language) {
    app.tick(2);
    app.tap(language == 1   ? "bench/Symbol99_19/a"
            : language == 2 ? "bench/Symbol88_16/a"
                            : "bench/Symbol11_22/a");
    app.settle();
    ASSERT_EQ(app.where(), "Scene 2 frame 2");
}

std::string said(ShellApp& app, int language) {
    auto* say = dynamic_cast<TextField*>(app.find("grownUpGate/say" + std::to_string(language)));
    return say ? say->plainText() : "<absent>";
}

int wrongDigit(const GrownUpGate& gate) {
    for (int d = 1; d <= 9; ++d)
        if (d != gate.asked()[gate.self().fields().getInt("entered")]) return d;
    return 0;
}

void tapKey(ShellApp& app, int digit) { app.tap("grownUpGate/key" + std::to_string(digit)); }

// Where each key stands: digit -> place.
std::vector<std::pair<double, double>> keyPlaces(ShellApp& app) {
    std::vector<std::pair<double, double>> out;
    for (int d = 1; d <= 9; ++d) {
        const DisplayObject* key = app.find("grownUpGate/key" + std::to_string(d));
        out.emplace_back(key ? key->x() : -1, key ? key->y() : -1);
    }
    return out;
}

TEST(GrownUpGate, RightDigitsInOrderOpenTheAddressAndNothingOpensBefore) {
    ShellApp app;
    openOnStartScreen(app);
    GrownUpGate& gate = gateOf(app);
    EXPECT_TRUE(app.find("grownUpGate")->visible());
    EXPECT_EQ(app.clip("grownUpGate")->currentLabel(), std::string(GrownUpGate::EveryLanguage));
    const GrownUpGate::Digits digits = gate.asked();
    EXPECT_EQ(said(app, 2), GrownUpGate::instruction(2, digits));
    EXPECT_EQ(std::set<int>(digits.begin(), digits.end()).size(), 3u) << "three different digits";

    tapKey(app, digits[0]);
    tapKey(app, digits[1]);
    EXPECT_TRUE(app.takeEvents().empty());
    EXPECT_EQ(app.clip("grownUpGate")->fields().getInt("entered"), 2);
    EXPECT_EQ(app.frameOf("grownUpGate/entered"), 3) << "two dots filled";
    tapKey(app, digits[2]);
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{DeveloperPage}));
    EXPECT_FALSE(gate.isOpen());
    EXPECT_FALSE(app.find("grownUpGate")->visible());
    EXPECT_EQ(app.clip("grownUpGate")->fields().getInt("open"), 0);
}

// The numbers are written as words; a reader of another language gets them in that language.
TEST(GrownUpGate, TheInstructionNamesTheDigitsInWords) {
    struct Case {
        int language;
        GrownUpGate::Digits digits;
        const char* words;
    };
    const Case cases[] = {
        {2, {7, 2, 9}, "Grown-ups: tap seven, two, nine"},
        {2, {1, 4, 8}, "Grown-ups: tap one, four, eight"},
        {3, {7, 2, 9}, "Pour les grands\u00A0: touchez sept, deux, neuf"},
        {3, {3, 5, 6}, "Pour les grands\u00A0: touchez trois, cinq, six"},
        {1, {7, 2, 9}, "للكبار: اضغطوا على سبعة، ثم اثنين، ثم تسعة"},
        {1, {1, 3, 8}, "للكبار: اضغطوا على واحد، ثم ثلاثة، ثم ثمانية"},
    };
    for (const Case& c : cases) EXPECT_EQ(GrownUpGate::instruction(c.language, c.digits), c.words);
}

// The gate speaks the chosen language; before one is chosen (the start screen), all three.
TEST(GrownUpGate, SpeaksTheChosenLanguageOrAllThree) {
    for (int language = 0; language <= 3; ++language) {
        ShellApp app;
        if (language == 0) {
            openOnStartScreen(app);
        } else {
            toMainMenu(app, language);
            app.tap("moreApps/p1_Button");
        }
        GrownUpGate& gate = gateOf(app);
        ASSERT_TRUE(gate.isOpen()) << language;
        EXPECT_EQ(app.clip("grownUpGate")->currentLabel(), language == 0
                                                               ? std::string(GrownUpGate::EveryLanguage)
                                                               : GrownUpGate::languageLabel(language));
        for (int l = 1; l <= 3; ++l) {
            const bool shown = language == 0 || l == language;
            EXPECT_EQ(said(app, l), shown ? GrownUpGate::instruction(l, gate.asked()) : "<absent>")
                << "language " << language << ", field say" << l;
        }
    }
}

// A wrong digit starts again with new numbers and newly shuffled keys; the third wrong try closes.
TEST(GrownUpGate, AWrongDigitAsksAgainAndTheThirdWrongTryCloses) {
    ShellApp app;
    openOnStartScreen(app);
    GrownUpGate& gate = gateOf(app);
    Clip& clip = *app.clip("grownUpGate");
    const auto before = keyPlaces(app);
    const GrownUpGate::Digits first = gate.asked();

    tapKey(app, wrongDigit(gate));
    EXPECT_TRUE(gate.isOpen());
    EXPECT_EQ(clip.fields().getInt("wrongTries"), 1);
    EXPECT_EQ(clip.fields().getInt("entered"), 0);
    EXPECT_EQ(said(app, 2), GrownUpGate::instruction(2, gate.asked()));
    EXPECT_TRUE(gate.asked() != first || keyPlaces(app) != before) << "the same numbers on the same keys";

    // A right digit, then a wrong one: the try is lost and the count of right digits starts again.
    tapKey(app, gate.asked()[0]);
    EXPECT_EQ(clip.fields().getInt("entered"), 1);
    tapKey(app, wrongDigit(gate));
    EXPECT_EQ(clip.fields().getInt("wrongTries"), 2);
    EXPECT_EQ(clip.fields().getInt("entered"), 0);
    EXPECT_EQ(app.frameOf("grownUpGate/entered"), 1);

    tapKey(app, wrongDigit(gate));
    EXPECT_FALSE(gate.isOpen());
    EXPECT_TRUE(app.takeEvents().empty()) << "nothing opened";

    // Opened again, it starts with three tries.
    app.tap("p1_Button");
    EXPECT_TRUE(gate.isOpen());
    EXPECT_EQ(clip.fields().getInt("wrongTries"), 0);
}

// The close button, Back, Menu and three wrong tries close the gate and carry nothing out; its
// keys take no tap afterwards, and the screen takes taps again.
TEST(GrownUpGate, EveryWayOfClosingCarriesNothingOut) {
    const std::vector<std::pair<const char*, std::function<void(ShellApp&)>>> ways = {
        {"close button", [](ShellApp& app) { app.tap("grownUpGate/btnClose"); }},
        {"Back", [](ShellApp& app) { EXPECT_TRUE(app.key(Key::Back)) << "the gate takes Back"; }},
        {"Menu", [](ShellApp& app) { EXPECT_TRUE(app.key(Key::Menu)); }},
        {"three wrong tries",
         [](ShellApp& app) {
             for (int i = 0; i < GrownUpGate::WrongTries; ++i) tapKey(app, wrongDigit(gateOf(app)));
         }},
    };
    for (const auto& [name, close] : ways) {
        ShellApp app;
        openOnStartScreen(app);
        const GrownUpGate::Digits digits = gateOf(app).asked();
        close(app);
        EXPECT_FALSE(gateOf(app).isOpen()) << name;
        EXPECT_FALSE(app.find("grownUpGate")->visible()) << name;
        EXPECT_TRUE(app.takeEvents().empty()) << name;
        for (int d : digits) {
            const Rect b = app.find("grownUpGate/key" + std::to_string(d))->boundsOnStage();
            const DisplayObject* hit = app.stage().hitTest({b.x + b.width / 2, b.y + b.height / 2});
            EXPECT_TRUE(!hit || hit->name().rfind("key", 0) != 0) << name << ": key " << d << " takes taps";
        }
        app.tap("exit_btns2");
        EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"quit"}))
            << name << ": the screen takes taps again";
    }
}

// While the gate shows, the buttons under it take no tap and Back reaches no other handler.
TEST(GrownUpGate, NothingUnderItTakesATapOrTheBackKey) {
    ShellApp app;
    openOnStartScreen(app);
    app.tap("exit_btns2");
    EXPECT_TRUE(app.takeEvents().empty()) << "the door under the gate";
    const Rect door = app.find("exit_btns2")->boundsOnStage();
    EXPECT_EQ(app.stage().hitTest({door.x + door.width / 2, door.y + door.height / 2}),
              app.find("grownUpGate"));

    ShellApp menu;
    toMainMenu(menu, 2);
    menu.tap("moreApps/p1_Button");
    const int frame = menu.frame();
    for (const char* under : {"bench/actios11_95/a", "bench/Symbol121_107/a", "moreApps/p1_Button"})
        menu.tap(under);
    EXPECT_EQ(menu.frame(), frame) << "no section button moved the root";
    EXPECT_TRUE(gateOf(menu).isOpen());
    EXPECT_TRUE(menu.key(Key::Back));
    EXPECT_FALSE(gateOf(menu).isOpen());
    EXPECT_FALSE(menu.find("ExitClipe")->visible()) << "Back closed the gate and did not open the exit panel";
    EXPECT_TRUE(menu.key(Key::Back));
    EXPECT_TRUE(menu.find("ExitClipe")->visible()) << "the next Back is the main menu's again";
}

// The banner hides while the gate shows and comes back when it closes, whichever way; a banner
// that was hidden stays hidden.
TEST(GrownUpGate, HidesTheBannerWhileItShowsAndRestoresIt) {
    for (bool pass : {false, true}) {
        ShellApp app;
        toMainMenu(app, 3);
        ASSERT_TRUE(app.ads().bannerStatus().visible);
        app.takeEvents();
        app.tap("moreApps/p1_Button");
        EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll", "ad bannerHide"}));
        EXPECT_FALSE(app.ads().bannerStatus().visible);
        if (pass)
            app.passGate();
        else
            app.tap("grownUpGate/btnClose");
        EXPECT_TRUE(app.ads().bannerStatus().visible) << (pass ? "passed" : "closed");
    }
    ShellApp start;
    openOnStartScreen(start);
    start.tap("grownUpGate/btnClose");
    EXPECT_FALSE(start.ads().bannerStatus().visible);
    EXPECT_TRUE(start.takeEvents().empty()) << "no banner call for a banner that was hidden";
}

// The random source decides the numbers and the keys' places: the same seed draws the same gate,
// and every showing puts the nine keys on the nine places, in orders that vary.
TEST(GrownUpGate, ASeededSourceDrawsTheSameGateAndTheKeysMove) {
    auto draw = [](std::uint64_t seed) {
        ShellApp app;
        RandomSource random(seed);
        app.services().random = &random;
        openOnStartScreen(app);
        return std::make_pair(gateOf(app).asked(), keyPlaces(app));
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));

    ShellApp app;
    openOnStartScreen(app);
    const auto placed = keyPlaces(app);
    const std::set<std::pair<double, double>> places(placed.begin(), placed.end());
    ASSERT_EQ(places.size(), 9u);
    std::vector<std::set<std::pair<double, double>>> visited(9);
    std::set<int> firstDigits;
    for (int round = 0; round < 40; ++round) {
        app.tap("grownUpGate/btnClose");
        app.tap("p1_Button");
        const auto now = keyPlaces(app);
        const std::set<std::pair<double, double>> taken(now.begin(), now.end());
        EXPECT_EQ(taken, places) << "one key a place";
        for (int d = 0; d < 9; ++d) visited[d].insert(now[d]);
        firstDigits.insert(gateOf(app).asked()[0]);
    }
    for (int d = 0; d < 9; ++d) EXPECT_GE(visited[d].size(), 5u) << "key " << d + 1 << " hardly moves";
    EXPECT_GE(firstDigits.size(), 6u) << "the first digit hardly changes";
}

// In kiosk mode the door asks the gate, and a Back before the first main menu is never left to the
// platform (which would leave the app).
TEST(GrownUpGate, KioskModeAsksTheGateBeforeQuitting) {
    ShellApp app;
    app.services().settings.kiosk = true;
    app.tick(2);
    app.takeEvents();
    EXPECT_TRUE(app.key(Key::Back));
    EXPECT_TRUE(app.takeEvents().empty());
    app.tap("exit_btns2");
    EXPECT_TRUE(gateOf(app).isOpen());
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"stopAll"})) << "the gate shows; nothing quits";
    app.passGate();
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"quit"}));
}

// Turned off, the gate leaves the direct behaviour: the address opens and the door quits at once,
// in kiosk mode too.
TEST(GrownUpGate, TurnedOffAddressesOpenAndTheDoorQuitsAtOnce) {
    ShellApp app;
    app.services().settings.parentalGate = false;
    app.services().settings.kiosk = true;
    app.tick(2);
    app.takeEvents();
    app.tap("p1_Button");
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{DeveloperPage}));
    EXPECT_FALSE(gateOf(app).isOpen());
    app.tap("exit_btns2");
    EXPECT_EQ(app.takeEvents(), (std::vector<std::string>{"quit"}));
}

// Every draw lies in its range, and a seed repeats its draws.
TEST(RandomSource, DrawsInRangeAndRepeatsItsSeed) {
    RandomSource a(7), b(7);
    std::vector<int> counts(6);
    for (int i = 0; i < 6000; ++i) {
        const std::uint32_t x = a.below(6);
        ASSERT_LT(x, 6u);
        ASSERT_EQ(x, b.below(6));
        ++counts[x];
    }
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    EXPECT_EQ(a.below(1), 0u);
    EXPECT_EQ(a.below(0), 0u);
}

}  // namespace
}  // namespace tt

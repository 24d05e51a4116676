// The app's roads as a child takes them, through `tunetoy --drive` on the real content: start-up,
// language choice, the sections in each language, the Back and Menu keys, quitting, the developer
// page and the adverts.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <string>
#include <vector>

#include "driver_session.h"
#include "shell/nav_button_row.h"
#include "support/scene_table.h"

namespace tt::e2e {
namespace {

// One expectation on the answer to a step's command. The path is looked up in the answer with
// DriverSession::valueAt and the result is compared as text, so booleans and numbers are written
// as strings, such as "true" or "2".
struct Check {
    // Dots reach into nested objects, as in "banner.visible" or "fields.FrameLang". The same word
    // can mean two things: "frame" is the root timeline's frame in the answer to a tick, but the
    // clip's own frame in the answer to a get.
    std::string path;
    // The prefix "Scene " is what asks for a frame number to be turned into a name. A bare number
    // is compared as it stands.
    std::string value;  // for a root frame ("frame" of tick, "absFrame" of state): "Scene S frame N"
};

// One command and what its own answer must hold. To look at the result of a tap, follow it with a
// "state" or "get" step. A step with an empty expect list still checks something: the command must
// be answered with ok.
struct Step {
    std::string command;
    // The checks may stand in any order, since the refusal is looked for in the whole list before
    // the values are compared.
    std::vector<Check> expect;  // {"ok", "false"} expects a refusal; a path starting with "~" checks
                                // that the value's JSON text contains the expected text
};

// One test case. It runs in a DriverSession of its own, so nothing carries over from one scenario
// to the next and their order in the table is free.
struct Scenario {
    // Becomes the last part of the gtest name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    std::string name;
    // Flags handed to the session, such as --ads=none or --no-parental-gate. An empty list runs
    // the app with its defaults.
    QStringList args;
    // Run strictly in order. Each step starts from the state that the one before it left behind.
    std::vector<Step> steps;
};

// gtest finds this by the argument's namespace and uses it to print the parameter. Without it a
// failure would show the struct's raw bytes instead of the scenario's name.
std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name; }

const std::string NoAd = " no ad present to change visibility of!";

// Steps that bring a fresh run to the main menu in a language.
std::vector<Step> toMainMenu(int language) {
    // The language is 1 for Arabic, 2 for English and 3 for French, the same numbers as the app's
    // FrameLang field. A number with no row in the table leaves this empty, and the tap below then
    // names no target.
    std::string button;
    // The class name comes from the app's own table of buttons, so these steps follow a change
    // there. If several rows had the same language, the last one would win.
    for (const NavButtonRow& r : navButtonRows())
        if (r.language == language) button = std::string("@") + r.className + "/a";
    // Two ticks bring a fresh run from frame 1 to frame 3, where the start screen rests. The four
    // ticks after the tap are more than the way to the main menu needs, which does no harm because
    // the timeline stops on Scene 2 frame 2.
    return {{"tick 2", {{"frame", "Scene 1 frame 3"}}},
            {std::string("tap ") + button, {}},
            {"tick 4", {{"frame", "Scene 2 frame 2"}}}};
}

// Flattens the parts in the order given, so a scenario can put toMainMenu before its own steps.
// Nothing is reset between parts, and an empty part adds nothing.
std::vector<Step> join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Built during static initialization, so navButtonRows() is called before main. A bare "events"
// step ahead of an action empties the log, so that a later "events" check sees only what the
// action caused. A "key back" with handled "false" is still an ok answer, not a refusal. The
// advert steps show that a showing interstitial holds the stage: after "tick 12" the root is still
// on Scene 4 frame 1, and the first tick after "ads close" moves it to frame 2.
const Scenario scenarios[] = {
    {"StartUpRestsOnTheStartScreenWithTheBannerHidden",
     {},
     {{"state",
       {{"scene", "Scene 1"},
        {"absFrame", "Scene 1 frame 1"},
        {"banner.exists", "true"},
        {"banner.visible", "false"},
        {"keyHandler", "false"},
        {"fields.FrameLang", "0"}}},
      {"tick 2", {{"frame", "Scene 1 frame 3"}}},
      {"tick 10", {{"frame", "Scene 1 frame 3"}}},
      {"state",
       {{"playing", "false"},
        {"fields.outPro", "1"},
        {"fields.FrameLang", "0"},
        {"banner.visible", "false"}}},
      {"key menu", {{"handled", "false"}}},
      // Nothing handles Back before the main menu: the app leaves, as in the window.
      {"key back", {{"handled", "false"}}},
      {"state", {{"quit", "true"}}},
      {"events", {{"~events", "{\"t\":\"quit\"}"}}}}},
    {"EnglishPassesItsSwitchFrameAndRestsOnTheMainMenu",
     {},
     {{"tick 2", {}},
      {"tap @Symbol88_16/a", {}},
      {"state", {{"absFrame", "Scene 2 frame 1"}, {"fields.FrameLang", "2"}}},
      {"tick 4", {{"frame", "Scene 2 frame 2"}}},
      {"state",
       {{"label", "EXitPanel"},
        {"playing", "false"},
        {"fields.outPro", "0"},
        {"fields.waitPanelSFast", "55"},
        {"banner.visible", "true"},
        {"interstitial.exists", "true"},
        {"interstitial.loaded", "false"},
        {"keyHandler", "true"}}},
      {"get act", {{"frame", "2"}}},
      {"get nott", {{"frame", "2"}}},
      {"get ExitClipe", {{"visible", "false"}}}}},
    {"FrenchMainMenu",
     {},
     join({toMainMenu(3), {{"get act", {{"frame", "3"}}}, {"get nott", {{"frame", "3"}}}}})},
    {"ArabicMainMenuWithoutSwitchFrame",
     {},
     join({toMainMenu(1),
           {{"get act", {{"frame", "1"}}},
            {"get nott", {{"frame", "1"}}},
            {"state", {{"fields.FrameLang", "1"}}}}})},
    {"BackOnTheMainMenuOpensTheExitPanelOnce",
     {},
     join({toMainMenu(2),
           {{"play good1", {}},
            {"events", {}},
            {"key back", {{"handled", "true"}}},
            {"get ExitClipe", {{"visible", "true"}}},
            {"state", {{"banner.visible", "false"}, {"absFrame", "Scene 2 frame 2"}}},
            {"key back", {{"handled", "true"}}},
            {"get ExitClipe", {{"visible", "true"}}},
            {"state", {{"absFrame", "Scene 2 frame 2"}, {"banner.visible", "false"}}}}})},
    {"MenuKeyActsAsBack",
     {},
     join({toMainMenu(3),
           {{"key menu", {{"handled", "true"}}},
            {"get ExitClipe", {{"visible", "true"}}},
            {"state", {{"banner.visible", "false"}}}}})},
    {"BackFromAnEnglishSectionReturnsToTheEnglishMainMenu",
     {},
     join({toMainMenu(2),
           {{"tap @actios11_95/a", {}},
            {"tick 4", {{"frame", "Scene 3 frame 2"}}},
            {"get sss", {{"frame", "2"}}},
            {"key back", {{"handled", "true"}}},
            {"tick 4", {{"frame", "Scene 2 frame 2"}}},
            {"get act", {{"frame", "2"}}},
            {"state", {{"banner.visible", "true"}, {"fields.FrameLang", "2"}}}}})},
    {"FrenchScene3EntryHidesThenShowsTheBanner",
     {},
     join({toMainMenu(3),
           {{"events", {}},
            {"tap @actios111_101/a", {}},
            {"state", {{"absFrame", "Scene 3 frame 1"}, {"banner.visible", "true"}}},
            {"tick 4", {{"frame", "Scene 3 frame 2"}}},
            {"get sss", {{"frame", "3"}}},
            {"get xxx", {{"frame", "3"}}},
            {"get nott", {{"frame", "3"}}}}})},
    {"LoadedInterstitialShowsOverTheSectionAndTakesPressesUntilClosed",
     {},
     join({toMainMenu(2),
           {{"ads deliver", {}},
            {"state", {{"interstitial.loaded", "true"}}},
            {"tap @actios22_96/a", {}},
            {"state", {{"interstitial.showing", "true"}, {"scene", "Scene 4"}}},
            {"ads close", {}},
            {"ads close", {{"ok", "false"}}},
            {"tick 4", {{"frame", "Scene 4 frame 2"}}},
            {"state", {{"interstitial.showing", "false"}, {"interstitial.loaded", "false"}}}}})},
    {"TheStageUnderAShowingInterstitialWaitsWhereItWasUntilItCloses",
     {},
     join({toMainMenu(2),
           {{"ads deliver", {}},
            {"tap @actios22_96/a", {}},
            {"state",
             {{"interstitial.showing", "true"}, {"absFrame", "Scene 4 frame 1"}, {"playing", "true"}}},
            {"tick 12", {{"frame", "Scene 4 frame 1"}}},
            {"ads close", {}},
            {"tick 1", {{"frame", "Scene 4 frame 2"}}}}})},
    {"InterstitialCloseButtonClosesIt",
     {},
     join({toMainMenu(1),
           {{"ads deliver", {}},
            {"tap @actios6_94/a", {}},
            {"state", {{"interstitial.showing", "true"}}},
            {"tap 400 240", {}},
            {"state", {{"interstitial.showing", "true"}}},
            {"tap 736 64", {}},
            {"state", {{"interstitial.showing", "false"}}},
            {"tick 4", {{"frame", "Scene 8 frame 2"}}}}})},
    {"BackClosesAShowingInterstitialAndLeavesTheSectionAsItIs",
     {},
     join({toMainMenu(2),
           {{"ads deliver", {}},
            {"tap @actios11_95/a", {}},
            {"state", {{"interstitial.showing", "true"}}},
            {"key back", {{"handled", "true"}}},
            {"state", {{"interstitial.showing", "false"}, {"scene", "Scene 3"}}},
            {"tick 4", {{"frame", "Scene 3 frame 2"}}},
            {"get ExitClipe", {{"ok", "false"}}}}})},
    {"FailedInterstitialIsNeverShown",
     {},
     join({toMainMenu(2),
           {{"ads fail", {}},
            {"ads deliver", {}},
            {"tap @actios33_97/a", {}},
            {"state", {{"interstitial.showing", "false"}, {"interstitial.loaded", "false"}}},
            {"tick 4", {{"frame", "Scene 5 frame 2"}}}}})},
    {"WithoutAdvertSupportTheAppRunsWithOnlyDebugLines",
     {"--ads=none"},
     join({toMainMenu(2),
           {{"state", {{"banner.exists", "false"}, {"interstitial.exists", "false"}}},
            {"tap @actios11_95/a", {}},
            {"tick 4", {{"frame", "Scene 3 frame 2"}}}}})},
    {"StartScreenExitQuitsAtOnce",
     {},
     {{"tick 2", {}}, {"tap exit_btns2", {}}, {"state", {{"quit", "true"}}}}},
    {"BackToTheStartThenBackKeyIsTakenButDoesNothing",
     {},
     join({toMainMenu(2),
           {{"tap @Symbol121_107/a", {}},
            {"tick 4", {{"frame", "Scene 1 frame 3"}}},
            {"state", {{"fields.FrameLang", "0"}, {"fields.outPro", "1"}, {"banner.visible", "false"}}},
            {"key back", {{"handled", "true"}}},
            {"state", {{"absFrame", "Scene 1 frame 3"}}}}})},
    {"ArabicTextPagesShowOnlyTheArabicText",
     {},
     join({toMainMenu(1),
           {{"play good1", {}},
            {"events", {}},
            {"tap @actios5_93/a", {}},
            {"tick 4", {{"frame", "Scene 7 frame 3"}}},
            {"events", {{"~events", "{\"t\":\"stopAll\"}"}}},
            {"get ar", {{"visible", "true"}, {"frame", "3"}}},
            {"get en", {{"visible", "false"}, {"frame", "3"}}},
            {"get fr", {{"visible", "false"}, {"frame", "3"}}},
            {"get actionn", {{"frame", "2"}}},
            {"state", {{"banner.visible", "false"}}},
            {"tick 24", {}},
            {"tap @spritea2_1981/a", {}},
            {"tick 4", {{"frame", "Scene 7 frame 5"}}},
            {"get ar", {{"visible", "true"}, {"frame", "5"}}},
            {"get en", {{"visible", "false"}}}}})},
    {"FrenchTextPages",
     {},
     join({toMainMenu(3),
           {{"tap @actios555_105/a", {}},
            {"tick 4", {{"frame", "Scene 7 frame 3"}}},
            {"get fr", {{"visible", "true"}}},
            {"get en", {{"visible", "false"}}},
            {"get ar", {{"visible", "false"}}},
            {"get sss", {{"frame", "3"}}}}})},
    {"SongPagesStartTheirFirstPlayer",
     {},
     join({toMainMenu(2),
           {{"tap @actios66_100/a", {}},
            {"tick 24", {{"frame", "Scene 8 frame 2"}}},
            {"get sss", {{"frame", "2"}}},
            {"tap @Symbol51_2195/a", {}},
            {"get m1", {{"frame", "2"}, {"playing", "true"}}},
            {"state", {{"absFrame", "Scene 8 frame 6"}, {"banner.visible", "false"}}}}})},
    // The developer page waits behind the grown-up's gate (its own tests pass it); without the
    // gate it opens at once.
    {"MoreAppsShowsTheGrownUpsGate",
     {},
     {{"tick 2", {}},
      {"events", {}},
      {"tap p1_Button", {}},
      {"get grownUpGate", {{"visible", "true"}, {"fields.open", "1"}, {"label", "every language"}}},
      {"events", {{"events", "[{\"t\":\"stopAll\"}]"}}},
      {"key back", {{"handled", "true"}}},
      {"get grownUpGate", {{"visible", "false"}}},
      {"tap @Symbol88_16/a", {}},
      {"tick 4", {{"frame", "Scene 2 frame 2"}}},
      {"events", {}},
      {"tap @SymbolSFA_109/p1_Button", {}},
      {"get grownUpGate", {{"visible", "true"}, {"label", "language 2"}}},
      {"events", {{"events", "[{\"t\":\"stopAll\"},{\"op\":\"bannerHide\",\"t\":\"ad\"}]"}}}}},
    {"WithoutTheGateMoreAppsOpensTheDeveloperPage",
     {"--no-parental-gate"},
     {{"tick 2", {}},
      {"events", {}},
      {"tap p1_Button", {}},
      {"events", {{"~events", "\"url\":\"https://play.google.com/store/apps/dev?id="}}},
      {"tap @Symbol88_16/a", {}},
      {"tick 4", {{"frame", "Scene 2 frame 2"}}},
      {"events", {}},
      {"tap @SymbolSFA_109/p1_Button", {}},
      {"events", {{"~events", "\"url\":\"https://play.google.com/store/apps/dev?id="}}}}},
    {"NoAdvertSupportWritesTheDebugLine",
     {"--ads=none"},
     {{"tick 2", {}},
      {"events", {{"~events", "\"text\":\" no ad present to change visibility of!\""}}},
      {"tap @Symbol99_19/a", {}},
      {"tick 4", {{"frame", "Scene 2 frame 2"}}},
      {"events", {{"~events", "\"text\":\"loadInterstitial\""}}}}},
    {"ReturnButtonKeepsTheSectionLanguage",
     {},
     join({toMainMenu(3),
           {{"tap @actios222_102/a", {}},
            {"tick 24", {{"frame", "Scene 4 frame 2"}}},
            {"tap @go10_445/a", {}},
            {"tick 4", {{"frame", "Scene 4 frame 4"}}},
            {"tap @Symbol12122_2158/a", {}},
            {"tick 4", {{"frame", "Scene 4 frame 2"}}},
            {"get sss", {{"frame", "3"}}},
            {"state", {{"banner.visible", "true"}}}}})},
};

// The fixture holds no session, because the session needs the scenario's arguments and is
// therefore made in the test body.
class ShellScenario : public ::testing::TestWithParam<Scenario> {};

// Sends each step and judges its answer in two passes: first whether the command was accepted or
// refused as expected, then each value.
TEST_P(ShellScenario, Runs) {
    const Scenario& s = GetParam();
    DriverSession driver(s.args);
    ASSERT_TRUE(driver.started());
    // A wrong ok ends the scenario at once, since later steps build on this one. A wrong value is
    // only recorded, and the run goes on to show the rest.
    for (const Step& step : s.steps) {
        // Sent once and kept for all the checks, because asking again could change the outcome: a
        // second "tick" moves the timeline on, and a second "events" finds the log already
        // emptied.
        const QJsonObject answer = driver.send(step.command);
        bool expectRefusal = false;
        // For example, the second "ads close" in a row expects {"ok", "false"}, as no advert is
        // left to close.
        for (const Check& c : step.expect)
            expectRefusal = expectRefusal || (c.path == "ok" && c.value == "false");
        // Strict both ways: a command that should be refused but succeeds fails the scenario too.
        ASSERT_EQ(DriverSession::valueAt(answer, "ok"), expectRefusal ? "false" : "true")
            << step.command << ": " << DriverSession::valueAt(answer, "error") << "\n"
            << driver.stderrText();
        for (const Check& c : step.expect) {
            // rfind with position 0 tests for a prefix. A "frame" is translated only for a tick:
            // "get act" expecting "2" means the clip's own frame and falls through to the plain
            // comparison below.
            if ((c.path == "absFrame" || (c.path == "frame" && step.command.rfind("tick", 0) == 0)) &&
                c.value.rfind("Scene ", 0) == 0) {
                const std::string abs = DriverSession::valueAt(answer, c.path);
                // std::stoi throws on text that doesn't start with a number, so only a non-empty
                // string of digits reaches it.
                const bool number = !abs.empty() && abs.find_first_not_of("0123456789") == std::string::npos;
                // The driver counts frames through all scenes, and SceneTable turns that count
                // into a scene and a frame within it. Anything that isn't a number is compared
                // raw, so the failure shows what the driver really answered.
                EXPECT_EQ(number ? test::SceneTable::app().name(std::stoi(abs)) : abs, c.value)
                    << step.command << " -> " << c.path << " " << abs;
            } else if (c.path.rfind('~', 0) == 0) {
                const std::string text = DriverSession::valueAt(answer, c.path.substr(1));
                // The expected text must match the JSON character for character, including key
                // order and the lack of spaces. {"t":"quit"} is found among other events, but not
                // inside an event that has further keys.
                EXPECT_NE(text.find(c.value), std::string::npos)
                    << step.command << " -> " << c.path << ": " << text;
            } else {
                // Whole-text equality. A check on "events" without the tilde therefore demands
                // exactly the listed events, in that order, and no others.
                EXPECT_EQ(DriverSession::valueAt(answer, c.path), c.value)
                    << step.command << " -> " << c.path;
            }
        }
    }
}

// Names each case after its scenario instead of its index, as in
// Roads/ShellScenario.Runs/FrenchMainMenu, so a filter on the name keeps working when the table is
// reordered.
INSTANTIATE_TEST_SUITE_P(Roads, ShellScenario, ::testing::ValuesIn(scenarios),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tt::e2e

// Every screen of the app, in each language, comes to rest when nobody touches it: its hints,
// animated buttons and scenery stop within 10 s of the last touch and a piece of music the screen
// started plays to its end, after which nothing asks for a tick (and so nothing is drawn). A touch
// sets the screen's loops going again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "app/tour.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"

namespace tt {
namespace {

constexpr int kTenSeconds = 240;  // ticks
constexpr int kLongestPiece = 60 * 24;

// The song pages, whose first player starts its song on arrival: they rest when it ends.
bool startsASong(const std::string& screen) {
    for (int page = 3; page <= 10; ++page) {
        const std::string name = std::string("/scene8_page") + (page < 10 ? "0" : "") + std::to_string(page);
        if (screen.ends_with(name)) return true;
    }
    return false;
}

TEST(ScreensAtRest, EveryScreenComesToRestWhenNobodyTouchesIt) {
    AppOptions options;
    options.drive = true;
    App app(options);
    std::string errors;
    ASSERT_TRUE(app.load(std::string(TT_BUILD_DIR) + "/assets", errors)) << errors;
    app.start();
    std::vector<std::string> restless;
    int screens = 0, restingAfterTouch = 0;
    Tour tour(app, "");
    tour.setScreenHook([&](const std::string& screen) {
        ++screens;
        int ticks = 0;
        while (app.wantsTicks() && ticks < kLongestPiece) {
            app.tick();
            ++ticks;
        }
        if (app.wantsTicks()) {
            restless.push_back(screen + " (still playing after " + std::to_string(ticks) + " ticks)");
            return;
        }
        // A song aside, a screen rests within 10 s of the last touch; touched, it plays again and
        // rests once more.
        if (ticks > kTenSeconds && !startsASong(screen))
            restless.push_back(screen + " (rested only after " + std::to_string(ticks) + " ticks)");
        app.stage().pointerPress({1, 1});
        app.stage().pointerRelease({1, 1});
        if (!app.wantsTicks()) return;
        ++restingAfterTouch;
        for (ticks = 0; app.wantsTicks() && ticks <= kTenSeconds; ++ticks) app.tick();
        if (app.wantsTicks()) restless.push_back(screen + " (touched, it did not rest again)");
    });
    std::ostringstream log;
    EXPECT_EQ(tour.run(log), 0) << log.str();
    EXPECT_GT(screens, 200);
    EXPECT_GT(restingAfterTouch, 30) << "the screens whose loops a touch sets going again";
    std::string list;
    for (const auto& s : restless) list += s + "\n";
    EXPECT_TRUE(restless.empty()) << restless.size() << " screens do not rest:\n" << list;
}

}  // namespace
}  // namespace tt

#pragma once

#include <vector>

namespace tt {

// The settings of one navigation button class. The rows come from assets/tables/nav_buttons.txt,
// which the content generator also reads to place the buttons.
struct NavButtonRow {
    enum class Target { Button, Clip };  // kind of the hit target `a`
    enum class Own { Stops, Plays };     // the button clip rests on its frame 1, or loops
    enum class Jump { Show, Play };      // show the frame and stop, or play from it

    const char* className;
    Target target;
    Own own;
    int language;       // written to FrameLang; 0: none
    bool interstitial;  // ask for the interstitial before the jump
    int scene;          // 1 to 8; 0: the scene the root is in when the click comes
    int frame;          // scene-local
    Jump jump;
    int serves;  // the language of the screens that show the button (its variant frame); 0: every one
};

// Every navigation button of the app.
const std::vector<NavButtonRow>& navButtonRows();

}  // namespace tt

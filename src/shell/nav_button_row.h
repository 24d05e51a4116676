#pragma once

#include <vector>

namespace tt {

// The settings of one navigation button class.
struct NavButtonRow {
    enum class Target { Button, Clip };  // kind of the hit target `a`
    enum class Own { Stops, Plays };     // the button clip rests on its frame 1, or loops
    enum class Jump { ShowAndStop, PlayFrom };

    const char* className;
    Target target;
    Own own;
    int language;       // written to FrameLang; 0: none
    bool interstitial;  // ask for the interstitial before the jump
    const char* scene;  // null: the scene the root is in when the click comes
    int frame;          // scene-local
    Jump jump;
};

// Every navigation button of the app.
const std::vector<NavButtonRow>& navButtonRows();

}  // namespace tt

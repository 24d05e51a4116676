#include "shell/nav_button_row.h"

namespace tt {

namespace {

using T = NavButtonRow::Target;
using O = NavButtonRow::Own;
using J = NavButtonRow::Jump;
constexpr const char* Here = nullptr;

}  // namespace

const std::vector<NavButtonRow>& navButtonRows() {
    static const std::vector<NavButtonRow> rows = {
        // Language buttons of the start screen.
        {"Symbol99_19", T::Clip, O::Stops, 1, false, "Scene 2", 1, J::PlayFrom},
        {"Symbol88_16", T::Clip, O::Stops, 2, false, "Scene 2", 3, J::ShowAndStop},
        {"Symbol11_22", T::Clip, O::Stops, 3, false, "Scene 2", 4, J::ShowAndStop},
        // Home buttons, one per language, back to the start, and back to the section menu.
        {"Symbol1212_2133", T::Button, O::Stops, 0, false, "Scene 2", 1, J::PlayFrom},
        {"Symbol12121_2135", T::Button, O::Stops, 0, false, "Scene 2", 3, J::ShowAndStop},
        {"Symbol121211_2136", T::Button, O::Stops, 0, false, "Scene 2", 4, J::ShowAndStop},
        {"Symbol121_107", T::Button, O::Stops, 0, false, "Scene 1", 1, J::PlayFrom},
        {"Symbol12122_2158", T::Button, O::Stops, 0, false, Here, 1, J::PlayFrom},
        // Section entries of the main menu, by language.
        {"actios1_88", T::Button, O::Stops, 0, true, "Scene 3", 1, J::PlayFrom},
        {"actios11_95", T::Button, O::Stops, 0, true, "Scene 3", 13, J::ShowAndStop},
        {"actios111_101", T::Button, O::Stops, 0, true, "Scene 3", 14, J::ShowAndStop},
        {"actios2_90", T::Button, O::Stops, 0, true, "Scene 4", 1, J::PlayFrom},
        {"actios22_96", T::Button, O::Stops, 0, true, "Scene 4", 13, J::PlayFrom},
        {"actios222_102", T::Button, O::Stops, 0, true, "Scene 4", 14, J::ShowAndStop},
        {"actios3_91", T::Button, O::Stops, 0, true, "Scene 5", 1, J::PlayFrom},
        {"actios33_97", T::Button, O::Stops, 0, true, "Scene 5", 13, J::ShowAndStop},
        {"actios333_103", T::Button, O::Stops, 0, true, "Scene 5", 14, J::ShowAndStop},
        {"actios4_92", T::Button, O::Stops, 0, true, "Scene 6", 5, J::PlayFrom},
        {"actios444_104", T::Button, O::Stops, 0, true, "Scene 6", 5, J::ShowAndStop},
        {"actios5_93", T::Button, O::Stops, 0, true, "Scene 7", 15, J::ShowAndStop},
        {"actios55_99", T::Button, O::Stops, 0, true, "Scene 7", 13, J::ShowAndStop},
        {"actios555_105", T::Button, O::Stops, 0, true, "Scene 7", 14, J::ShowAndStop},
        {"actios6_94", T::Button, O::Stops, 0, true, "Scene 8", 1, J::PlayFrom},
        {"actios66_100", T::Button, O::Stops, 0, true, "Scene 8", 13, J::ShowAndStop},
        {"actios666_106", T::Button, O::Stops, 0, true, "Scene 8", 14, J::ShowAndStop},
        // Page buttons of the current scene.
        {"Symbol17copy48_2143", T::Button, O::Stops, 0, false, Here, 3, J::ShowAndStop},
        {"Symbol17copy12_2149", T::Button, O::Stops, 0, false, Here, 4, J::ShowAndStop},
        {"Symbol17copy13_2147", T::Button, O::Stops, 0, false, Here, 5, J::ShowAndStop},
        {"Symbol17copy14_2141", T::Button, O::Stops, 0, false, Here, 6, J::ShowAndStop},
        {"Symbol17copy15_263", T::Button, O::Stops, 0, false, Here, 7, J::ShowAndStop},
        {"Symbol17copy16_2145", T::Button, O::Stops, 0, false, Here, 8, J::ShowAndStop},
        {"Symbol17copy17_267", T::Button, O::Stops, 0, false, Here, 9, J::ShowAndStop},
        {"Symbol17copy18_269", T::Button, O::Stops, 0, false, Here, 10, J::ShowAndStop},
        {"Symbol17copy19_271", T::Button, O::Stops, 0, false, Here, 11, J::ShowAndStop},
        {"Symbol17copy20_273", T::Button, O::Stops, 0, false, Here, 12, J::ShowAndStop},
        {"Symbol12122__758", T::Button, O::Plays, 0, false, Here, 3, J::ShowAndStop},
        {"go10_445", T::Button, O::Plays, 0, false, Here, 4, J::ShowAndStop},
        {"go2_471", T::Button, O::Plays, 0, false, Here, 5, J::ShowAndStop},
        {"go3_487", T::Button, O::Plays, 0, false, Here, 6, J::ShowAndStop},
        {"go4__503", T::Button, O::Plays, 0, false, Here, 7, J::ShowAndStop},
        {"go4_1_520", T::Button, O::Plays, 0, false, Here, 8, J::ShowAndStop},
        {"go6_546", T::Button, O::Plays, 0, false, Here, 9, J::ShowAndStop},
        {"go7_590", T::Button, O::Plays, 0, false, Here, 10, J::ShowAndStop},
        {"go8_638", T::Button, O::Plays, 0, false, Here, 11, J::ShowAndStop},
        {"go9_694", T::Button, O::Plays, 0, false, Here, 12, J::ShowAndStop},
        // Scene 8 page buttons.
        {"Symbol51_2195", T::Clip, O::Stops, 0, false, "Scene 8", 6, J::ShowAndStop},
        {"Symbol50_2187", T::Clip, O::Stops, 0, false, "Scene 8", 7, J::ShowAndStop},
        {"Symbol54_2211", T::Clip, O::Stops, 0, false, "Scene 8", 8, J::ShowAndStop},
        {"Symbol52_2203", T::Clip, O::Stops, 0, false, "Scene 8", 9, J::ShowAndStop},
        {"Symbol53_2210", T::Clip, O::Stops, 0, false, "Scene 8", 10, J::ShowAndStop},
        // Scene 7 page buttons.
        {"spritea11copy_2104", T::Button, O::Plays, 0, false, "Scene 7", 3, J::PlayFrom},
        {"spritea1_1964", T::Button, O::Plays, 0, false, "Scene 7", 4, J::PlayFrom},
        {"spritea2_1981", T::Button, O::Plays, 0, false, "Scene 7", 5, J::PlayFrom},
        {"spritea5_1990", T::Button, O::Plays, 0, false, "Scene 7", 6, J::PlayFrom},
        {"spritea88_2008", T::Button, O::Plays, 0, false, "Scene 7", 7, J::PlayFrom},
        {"spritea3_2018", T::Button, O::Plays, 0, false, "Scene 7", 8, J::PlayFrom},
        {"spritea9_2032", T::Button, O::Plays, 0, false, "Scene 7", 9, J::PlayFrom},
        {"spritea4_2054", T::Button, O::Plays, 0, false, "Scene 7", 10, J::PlayFrom},
        {"spritea6copy_2085", T::Button, O::Plays, 0, false, "Scene 7", 11, J::PlayFrom},
        {"spritea8copy_2096", T::Button, O::Plays, 0, false, "Scene 7", 12, J::PlayFrom},
    };
    return rows;
}

}  // namespace tt

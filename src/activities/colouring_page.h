#pragma once

#include "platform/display/behaviour.h"
#include "platform/display/graphic.h"

namespace tt {

class BehaviourRegistry;
class DisplayObject;
struct PointerEvent;

// The colouring page `tt01_805`: a press on one of the 24 buttons of `pallet_mc` chooses a colour
// (shown on `currentColor_mc`); a tap on a region of the picture `color_mc` gives it that colour,
// with the fill marker `moveMusic` at the tapped point and the sound `aaad`. `eraseColore` turns
// the regions white and the line art `lines_movie` black; `BBBB` doubles the picture, which can
// then be dragged, and `BBmm` halves it and puts it back.
//
// Fields: Move_YN (1 while zoomed in), LeftXX / TopXX (the picture's position before zooming in),
// SMoveX / SMoveY and EMoveX / EMoveY (its position at the last press on it and the last release
// over it); positions are whole stage units, truncated toward zero. The current colour is a
// colour transform, which the swatch shows.
class ColouringPage : public Behaviour {
public:
    explicit ColouringPage(Clip& self);

private:
    void setUp();
    void chooseColour(Argb colour);
    void click_DOWN_keshkeshah2();
    void click_UP_keshkeshah2();
    void changeColor(PointerEvent& e);
    void eraseColoreF();
    void fl_BBBB_Boutton();
    void fl_BBmm_Boutton();

    Clip* picture() const;
    void storePosition(const char* fieldX, const char* fieldY);

    ColorTransform m_blueTint;   // the current colour; copied into whatever takes it
    ColorTransform m_blueTint2;  // the clear button's working colour
};

void registerColouringPage(BehaviourRegistry& registry);

}  // namespace tt

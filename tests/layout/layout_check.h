#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace tt {
class DisplayObject;
class Stage;
}  // namespace tt

namespace tt::test {

// One fault of a screen's layout: which rule, the object (a selector path from the root, with a
// text's words), and what was measured.
struct LayoutFault {
    std::string rule;
    std::string object;
    std::string detail;
};

// The layout rules of a screen as a child meets it, measured on the stage as it is now:
//   text      every text's ink (its glyphs, laid out with the real fonts) lies inside its card
//             with a margin; its card is the topmost filled shape drawn under the middle of the
//             text's box in the same symbol or the symbols it sits in, else the stage;
//   offstage  nothing a child must hit is drawn partly off the stage;
//   panel     a control placed on a panel (a filled box that its own symbol draws under it)
//             lies inside the panel;
//   hit       every control's hit area covers its drawn picture (strokes may overhang it by a
//             few units; faint halos and shadows are no part of the picture);
//   covered   no object that does nothing is drawn over a control's picture, taking its taps
//             (an outline framing it hides what lies under it, and is let be), and nothing the
//             device draws over the stage (the advert banner) lies on it;
//   size      every control's hit area is at least about 60 units each way;
//   overlap   no two controls' hit areas overlap;
//   dead      everything drawn as a plain button does something;
//   labels    one label size per menu: the cards of a menu (three or more controls whose
//             pictures one clip lays out) that carry texts at the same place on their card (the
//             texts whose box has its middle in the control's hit area, at the same offset from
//             it) carry them at one size, so that no card's label is shrunk alone.
//   look      anything drawn with the look of a control takes a tap: a face (a filled box or
//             round shape of a control's size) with a word or a picture in its middle, raised (a
//             base or shadow of its outline just under it) or framed (a border, or an inner frame
//             line), where a tap on its middle reaches no control;
//   round     no shape drawn outside a round button's circle: just outside the circle that
//             bounds a control's picture, nothing else is drawn (a corner of something under
//             it would show as part of the button), but what the button stands on wholly.
// A control is an object that handles a press, a release or a click, or a plain button that
// sounds when pressed. Its picture is what it draws (where a mask lets it show); a hit target that
// draws nothing (the invisible `a` of a navigation button) takes the picture that its parent draws
// around it. A control that no tap reaches at all (under a panel) is no control of that screen.
class LayoutCheck {
public:
    // exempt(rule, control): true where a rule plainly does not fit that kind of control.
    using Exemption = std::function<bool(const std::string& rule, const DisplayObject& control)>;

    explicit LayoutCheck(Exemption exempt = {});
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    // What the device draws over the stage and that takes the taps there (the advert banner).
    struct Cover {
        std::string name;
        Rect area;  // stage units
    };

    std::vector<LayoutFault> check(const Stage& stage, const std::vector<Cover>& covers = {});

    // Selector path of o from the root: instance names, else @Class, else #index among siblings.
    static std::string pathOf(const DisplayObject& o);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tt::test

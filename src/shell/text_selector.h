#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// The text selector `actionn` of the text pages: the frame of a language (2, 3 and 4 for Arabic,
// English and French) hides the root's text clips of the other two languages. Every frame stops it.
class TextSelector : public Behaviour {
public:
    static constexpr const char* ClassName = "Symbol9_1952";
    explicit TextSelector(Clip& self);

    // The selector's frame that shows the texts of a language (1 to 3); 0 for any other.
    static int frameOf(int language);
};

}  // namespace tt

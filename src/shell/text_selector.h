#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// The text selector `actionn` of the text pages: frames 2, 3 and 4 (Arabic, English, French) hide
// the root's text clips of the other two languages. Every frame stops it.
class TextSelector : public Behaviour {
public:
    static constexpr const char* ClassName = "Symbol9_1952";
    explicit TextSelector(Clip& self);
};

}  // namespace tt

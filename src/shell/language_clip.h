#pragma once

#include "platform/display/behaviour.h"

namespace tt {

// A clip of three frames holding the words of languages 1, 2 and 3 (Arabic, English, French): the
// language variant clips that the switch frames set, and every other caption. When created it
// shows the frame of the root's FrameLang (frame 1 while none is chosen) and rests there; after
// that only the switch frames move it.
class LanguageClip : public Behaviour {
public:
    static constexpr const char* ClassPrefix = "LangCaption_";
    explicit LanguageClip(Clip& self);
};

}  // namespace tt

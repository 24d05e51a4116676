#pragma once

#include <memory>

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

// A caption drawn once per language on frames 1, 2 and 3 (Arabic, English, French). Each time
// it is created it shows the frame of the language chosen in the root's FrameLang and stops.
class LangCaption : public Behaviour {
public:
    explicit LangCaption(Clip& self);
};

// Binds every symbol whose name starts with "LangCaption_" to LangCaption.
void registerLangCaptions(BehaviourRegistry& registry);

}  // namespace tt

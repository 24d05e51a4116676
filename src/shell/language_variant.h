#pragma once

#include <vector>

#include "platform/display/behaviour.h"

namespace tt {

// A language variant clip: frames 1, 2 and 3 hold the artwork and buttons of languages 1, 2 and 3.
// It rests on frame 1 as created; only the root's switch frames move it.
class LanguageVariant : public Behaviour {
public:
    explicit LanguageVariant(Clip& self);
};

// The variant symbols, by the instance each one is placed as: MenuVariant_act and
// MenuVariant_nott on the main menu; SceneNVariant_sss and SceneNVariant_xxx for N = 3 to 8;
// Scene3Variant_nott; Scene8Variant_mma to Scene8Variant_mmh.
const std::vector<const char*>& languageVariantClasses();

}  // namespace tt

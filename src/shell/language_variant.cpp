/*
 * Holds a language variant clip on its first frame until something else moves it, and lists the
 * variant class names.
 */
#include "shell/language_variant.h"

#include "platform/display/clip.h"

namespace tt {

LanguageVariant::LanguageVariant(Clip& self) : Behaviour(self) {
    // Without this stop the clip would play on into the frames of the other languages.
    self.addFrameScript(1, [this] { this->self().stop(); });
}

const std::vector<const char*>& languageVariantClasses() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<const char*> classes = {
        "MenuVariant_act",    "MenuVariant_nott",   "Scene3Variant_sss",  "Scene3Variant_xxx",
        "Scene3Variant_nott", "Scene4Variant_sss",  "Scene4Variant_xxx",  "Scene5Variant_sss",
        "Scene5Variant_xxx",  "Scene6Variant_sss",  "Scene6Variant_xxx",  "Scene7Variant_sss",
        "Scene7Variant_xxx",  "Scene8Variant_sss",  "Scene8Variant_xxx",  "Scene8Variant_mma",
        "Scene8Variant_mmb",  "Scene8Variant_mmc",  "Scene8Variant_mmd",  "Scene8Variant_mme",
        "Scene8Variant_mmf",  "Scene8Variant_mmg",  "Scene8Variant_mmh",
    };
    return classes;
}

}  // namespace tt

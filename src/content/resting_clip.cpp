#include "content/resting_clip.h"

#include <memory>

#include "platform/display/clip.h"
#include "platform/display/family.h"

namespace tt {

namespace {
// Content clips of the artwork that only show when another clip starts them.
constexpr const char* kRestingClasses[] = {"Art_StarBurst", "Art_NoteBurst", "Art_FillSparkle"};
// Every symbol whose name starts with this rests too (the instrument and page clips of the content).
constexpr const char* kRestingPrefix = "Resting_";
}  // namespace

RestingClip::RestingClip(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] { this->self().stop(); });
}

void registerRestingClips(BehaviourRegistry& registry) {
    for (const char* name : kRestingClasses) registerBehaviour<RestingClip>(registry, name);
    registerPrefixBehaviour<RestingClip>(registry, kRestingPrefix);
}

}  // namespace tt

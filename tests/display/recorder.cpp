/*
 * Hooks every frame of a clip so that its action appends the clip's path and frame number to a
 * shared log, then runs the script stored under that text.
 */
#include "recorder.h"

#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/symbol.h"

namespace tt::test {

namespace {

std::string pathOf(const DisplayObject& o) {
    if (!o.parent()) return "root";
    std::string path = o.name();
    // Stops short of the topmost ancestor, so g inside a gives "a.g" with no "root" in front.
    for (const DisplayObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name() + "." + path;
    return path;
}

class Recorder : public Behaviour {
public:
    Recorder(Clip& self, RecorderLog& log) : Behaviour(self) {
        for (int f = 1; f <= self.frameCount(); ++f) {
            self.setFrameAction(f, [this, &log, f] {
                std::string entry = pathOf(this->self()) + "@" + std::to_string(f);
                // Logged before the script runs, so entries caused by a jump in the script come
                // after this one.
                log.entries.push_back(entry);
                auto it = log.scripts.find(entry);
                if (it != log.scripts.end()) it->second(this->self());
            });
        }
    }
};

}  // namespace

// The factories and frame actions hold log by reference, so it must outlive the registry and the
// clips.
void registerRecorder(BehaviourRegistry& registry, const std::vector<std::string>& classes, RecorderLog& log) {
    for (const auto& c : classes)
        registry.add({c, [&log](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<Recorder>(clip, log); }, {}});
}

}  // namespace tt::test

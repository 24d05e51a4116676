/*
 * Moves a playhead over a symbol's frames and keeps the placed children in step with it. Ticks and
 * jumps alike end in enterFrame, which has syncChildren remove and create children and then runs
 * the frame's action. An action may move the playhead again while the outer entry is still
 * running; m_entries grows on each entry, so the outer one notices and gives up its remaining
 * steps. The play and rest flags are set before a frame is entered, so that a stop or play inside
 * the action has the last word.
 */
#include "clip.h"

#include <algorithm>
#include <utility>

#include "behaviour.h"
#include "instance_factory.h"
#include "platform/services.h"
#include "platform/sound_port.h"
#include "stage.h"
#include "symbol.h"

namespace tt {

namespace {

bool covers(const Placement& p, int frame) {
    return frame >= p.firstFrame && frame <= p.lastFrame;
}

}  // namespace

Clip::Clip(const SymbolDef& def) : DisplayObject(Type::Clip), m_def(&def) {}

Clip::~Clip() = default;

const std::string& Clip::className() const {
    return m_def->name;
}

// At least 1 even for a symbol without frames, which keeps the range of the clamps below valid.
int Clip::frameCount() const {
    return std::max(1, m_def->frameCount);
}

std::optional<std::string> Clip::currentLabel() const {
    return m_def->labelAt(m_frame);
}

void Clip::stop() {
    m_playing = false;
    m_resting = false;
}

void Clip::play() {
    m_playing = true;
    m_resting = false;
}

// A clip that code stopped has m_resting false, so a touch does not set it going.
void Clip::wakeFromRest() {
    if (!m_resting) return;
    m_resting = false;
    m_playing = true;
}

void Clip::restHere() {
    Stage* stage = this->stage();
    if (!stage) return;
    m_playing = false;
    m_resting = true;
    stage->loopRests(*this);
}

// Out-of-range frames go to the nearest end: in a clip of 10 frames, 0 shows frame 1 and 99 shows
// frame 10.
void Clip::showFrame(int frame) {
    m_playing = false;
    m_resting = false;
    frame = std::clamp(frame, 1, frameCount());
    if (frame != m_frame) enterFrame(frame);
}

void Clip::playFrom(int frame) {
    m_playing = true;
    m_resting = false;
    frame = std::clamp(frame, 1, frameCount());
    if (frame != m_frame) enterFrame(frame);
}

void Clip::playFromQuietly(int frame) {
    m_quietEntry = true;
    playFrom(frame);
    // enterFrame uses up the flag itself; clearing it here covers the call that enters no frame
    // because the clip is already there, which would otherwise silence a later entry.
    m_quietEntry = false;
}

void Clip::showFrame(const std::string& label) {
    auto it = m_def->labels.find(label);
    if (it != m_def->labels.end()) showFrame(it->second);
}

void Clip::playFrom(const std::string& label) {
    auto it = m_def->labels.find(label);
    if (it != m_def->labels.end()) playFrom(it->second);
}

void Clip::nextFrame() {
    m_playing = false;
    m_resting = false;
    if (m_frame < frameCount()) enterFrame(m_frame + 1);
}

void Clip::prevFrame() {
    m_playing = false;
    m_resting = false;
    if (m_frame > 1) enterFrame(m_frame - 1);
}

void Clip::setFrameAction(int frame, std::function<void()> action) {
    if (action)
        m_actions[frame] = std::move(action);
    else
        m_actions.erase(frame);
}

void Clip::setBehaviour(std::unique_ptr<Behaviour> b) {
    m_behaviour = std::move(b);
}

void Clip::advance() {
    if (!m_playing) return;
    // The last frame wraps to 1. A clip of one frame gets its own frame back and returns below, so
    // its action runs once and not on each tick.
    const int next = m_frame >= frameCount() ? 1 : m_frame + 1;
    if (next == m_frame) return;
    const std::uint64_t entry = m_entries;
    enterFrame(next);
    // A loop come round to its frame 1 and still there, playing (its action neither moved nor
    // stopped it), rests once the stage has gone untouched long enough.
    Stage* stage = this->stage();
    // The entry count tells a plain return from a detour: from 7, a plain loop gives 8, while an
    // action that jumps to frame 5 and back to 1 gives 10 and does not rest, though the playhead
    // is on 1 again.
    if (next != 1 || m_restAfter == 0 || !stage || m_entries != entry + 1 || m_frame != 1 || !m_playing)
        return;
    if (stage->ticksSinceTouch() < static_cast<std::uint64_t>(m_restAfter)) return;
    m_playing = false;
    m_resting = true;
    stage->loopRests(*this);
}

void Clip::enterFrame(int frame) {
    Stage* stage = this->stage();
    if (stage) {
        if (!stage->enterJump()) return;
    } else {
        // Off the display the chain is bounded per clip: an endless chain re-enters some clip.
        if (m_offStageDepth >= Stage::MaxJumpDepth) return;
        ++m_offStageDepth;
    }
    // Undoes the depth count on every way out. It keeps the stage that was counted on, because an
    // action may take the clip off the display before the entry ends.
    struct Leave {
        Stage* stage;
        int& offStageDepth;
        ~Leave() {
            if (stage)
                stage->leaveJump();
            else
                --offStageDepth;
        }
    } leave{stage, m_offStageDepth};
    auto keep = weak_from_this().lock();  // an action may drop this clip from the display

    // Taken and cleared before any child or action runs, so jumps they make on this clip start
    // their sounds as usual.
    const bool quiet = std::exchange(m_quietEntry, false);
    const std::uint64_t entry = ++m_entries;
    // (1) the playhead moves
    m_frame = frame;
    // (2) children leave and join; the new ones enter their frame 1 in depth order
    std::vector<std::shared_ptr<DisplayObject>> created;
    syncChildren(frame, created);
    for (auto& c : created) {
        // An earlier sibling's action may have removed this child, or already moved it to a frame;
        // either way it is not started here.
        if (c->parent() != this || c->type() != Type::Clip) continue;
        auto* clip = static_cast<Clip*>(c.get());
        if (clip->m_frame == 0) clip->playFrom(1);
    }
    if (m_entries != entry) return;
    // A clip that its children's actions took off the stage goes no further, so its own action
    // does not run.
    if (stage && this->stage() != stage) return;
    // (3) the frame's own action
    auto it = m_actions.find(frame);
    if (it != m_actions.end()) {
        auto action = it->second;  // the action may replace itself
        action();
        if (m_entries != entry) return;
        if (stage && this->stage() != stage) return;
    }
    // (4) the playhead stayed: the frame's sounds start
    if (!stage) return;
    if (quiet) return;
    auto sounds = m_def->sounds.find(frame);
    if (sounds != m_def->sounds.end() && stage->services().sound) {
        for (const auto& name : sounds->second) stage->services().sound->play(name);
    }
}

// Works in two passes, leavers before joiners, with slot i standing for placement i. A child that
// runs on from the last frame keeps its instance and state.
void Clip::syncChildren(int frame, std::vector<std::shared_ptr<DisplayObject>>& created) {
    const auto& placements = m_def->placements;
    if (m_slots.size() != placements.size()) m_slots.resize(placements.size());
    for (std::size_t i = 0; i < placements.size(); ++i) {
        Slot& slot = m_slots[i];
        if (!slot.active || covers(placements[i], frame)) continue;
        slot.active = false;
        // A child that code has moved to another parent is left there.
        if (auto c = slot.child.lock(); c && c->parent() == this) removeChild(c.get());
        slot.child.reset();
    }
    const BehaviourRegistry* registry = stage() ? &stage()->registry() : nullptr;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        Slot& slot = m_slots[i];
        const Placement& p = placements[i];
        if (!covers(p, frame)) continue;
        if (slot.active) {
            // With a single key the look is not applied again, so what code has set on the child
            // since stays. With more keys it is sampled anew on each frame entered.
            if (p.keys.size() > 1) {
                if (auto c = slot.child.lock(); c && c->parent() == this) {
                    applyLook(*c, sampleKeys(p, frame));
                    mirrorIfMarked(*c, p);
                }
            }
            continue;
        }
        // Marked even if no child can be made, and left marked if code removes the child, so the
        // placement is not tried again until the playhead leaves its run and comes back.
        slot.active = true;
        auto c = createInstance(p, frame, registry);
        if (!c) continue;
        mirrorIfMarked(*c, p);
        slot.child = c;
        attachChild(c, insertionIndex(i));
        created.push_back(std::move(c));
    }
    // Waits until all new children are attached, so that a mask and its target arriving together
    // find each other.
    if (!created.empty()) linkMasks(created);
}

// Reads the x the child has now, so it must run exactly once after each time the look is set: a
// second run would put the child back.
void Clip::mirrorIfMarked(DisplayObject& child, const Placement& p) const {
    if (p.mirror == Placement::Mirror::None || !mirrorsPlacements()) return;
    child.setPosition(Stage::Width - child.x(), child.y());
    if (p.mirror == Placement::Mirror::Picture) child.setScaleX(-child.scaleX());
}

// Gives the place just above the topmost child from a lower placement; children added by code are
// passed over. With children from placements 0 and 3 and a code-made one between them, placement 2
// goes in at index 1 and placement 4 at index 3.
std::size_t Clip::insertionIndex(std::size_t placementIndex) const {
    const auto& placements = m_def->placements;
    const auto& kids = children();
    std::size_t at = 0;
    for (std::size_t k = 0; k < kids.size(); ++k) {
        const Placement* p = kids[k]->placement();
        if (!p || placements.empty() || p < placements.data() || p >= placements.data() + placements.size()) continue;
        if (static_cast<std::size_t>(p - placements.data()) < placementIndex) at = k + 1;
    }
    return at;
}

// The placement that carries maskName is the mask, and the name is its target's. Both directions
// are searched because either of the two may join first.
void Clip::linkMasks(const std::vector<std::shared_ptr<DisplayObject>>& created) {
    for (const auto& c : created) {
        const Placement* p = c->placement();
        if (p && !p->maskName.empty()) {
            for (const auto& sibling : children())
                if (sibling != c && sibling->name() == p->maskName) sibling->setMask(c);
        }
        // An unnamed child would match every sibling that has no maskName and be masked by it.
        if (c->name().empty()) continue;
        for (const auto& sibling : children()) {
            const Placement* sp = sibling->placement();
            if (sibling != c && sp && sp->maskName == c->name()) c->setMask(sibling);
        }
    }
}

}  // namespace tt

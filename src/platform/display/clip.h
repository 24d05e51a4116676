#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display_object.h"
#include "fields.h"

namespace tt {

class Behaviour;
struct Placement;
struct SymbolDef;

// An instance of a clip symbol: a playhead over the symbol's frames, the children that the
// frame's placements hold, frame actions registered by behaviour code, and named fields.
//
// Entering a frame: (1) the playhead moves; (2) children whose run no longer covers the frame are
// removed, children whose run starts to cover it are created fresh on their own frame 1 (their
// frame-1 actions run, in depth order); (3) the frame's own action runs; (4) if the action left
// the playhead on that frame, the frame's sounds start. A jump to the frame already shown does
// nothing but set the play state.
class Clip : public DisplayObject {
public:
    explicit Clip(const SymbolDef& def);
    ~Clip() override;

    const SymbolDef& def() const { return *m_def; }
    const std::string& className() const override;

    int frame() const { return m_frame; }  // 0 before the first frame is entered
    int frameCount() const;
    bool isPlaying() const { return m_playing; }
    std::optional<std::string> currentLabel() const;  // label of the current frame, if any

    void stop();
    void play();
    void showFrame(int frame);
    void playFrom(int frame);
    // Plays from a frame as playFrom does, but that one entry starts none of the frame's sounds:
    // for code that starts the same sounds itself, timed by the sound clock.
    void playFromQuietly(int frame);
    void showFrame(const std::string& label);  // unknown label: ignored
    void playFrom(const std::string& label);
    void nextFrame();  // one frame on, and stop
    void prevFrame();  // one frame back, and stop

    // Registers the action of a frame; a later registration for the same frame replaces it.
    void setFrameAction(int frame, std::function<void()> action);

    // A loop that rests: from now on, while it plays round and round, the clip stops on its frame
    // 1 the first time it comes back to it once `ticks` timeline frames have passed since the
    // stage was last touched, and plays on from there at the next touch (Stage::ticksSinceTouch). 0: it
    // never rests. Code that stops, plays or moves the clip takes it out of its rest.
    void restAfter(int ticks) { m_restAfter = std::max(0, ticks); }
    bool resting() const { return m_resting; }
    // Comes to rest where it stands, as a loop that rests does: stopped, and playing on from this
    // frame at the next touch of the stage. For loops that code runs round itself.
    void restHere();

    Behaviour* behaviour() const { return m_behaviour.get(); }
    template <class B>
    B* behaviourAs() const { return dynamic_cast<B*>(m_behaviour.get()); }
    void setBehaviour(std::unique_ptr<Behaviour> b);

    Fields& fields() { return m_fields; }
    const Fields& fields() const { return m_fields; }

    // One timeline step of a playing clip (called by the stage's tick).
    void advance();

    // The plain buttons directly in this clip are keys of one instrument: a held pointer or finger
    // that slides from one of them onto another presses the other (down look, its sound, its press
    // listeners), as a mallet drawn across bars sounds each. A tap still needs the press and the
    // release on the same key.
    void setKeysGlide(bool glide) { m_keysGlide = glide; }
    bool keysGlide() const { return m_keysGlide; }

protected:
    // Moves the playhead to an absolute frame and runs the entry steps above.
    void enterFrame(int frame);
    // Whether the placements marked to mirror stand mirrored now (the root's, in a language that
    // reads right to left).
    virtual bool mirrorsPlacements() const { return false; }

private:
    friend class Stage;
    void wakeFromRest();

    // One slot per placement of the symbol: whether the playhead is inside its run, and the child
    // made when the run was entered (code may have removed it since).
    struct Slot {
        bool active = false;
        std::weak_ptr<DisplayObject> child;
    };
    void syncChildren(int frame, std::vector<std::shared_ptr<DisplayObject>>& created);
    void mirrorIfMarked(DisplayObject& child, const Placement& p) const;
    std::size_t insertionIndex(std::size_t placementIndex) const;
    void linkMasks(const std::vector<std::shared_ptr<DisplayObject>>& created);

    const SymbolDef* m_def;
    int m_frame = 0;
    int m_offStageDepth = 0;      // nested frame entries of this clip while it is off the display
    std::uint64_t m_entries = 0;  // grows on every frame entry: detects jumps made by nested actions
    std::vector<Slot> m_slots;
    bool m_playing = true;
    int m_restAfter = 0;  // ticks after the last touch when the loop rests at frame 1; 0: never
    bool m_resting = false;
    bool m_quietEntry = false;  // the next frame entry starts no frame sounds
    bool m_keysGlide = false;
    std::map<int, std::function<void()>> m_actions;
    std::unique_ptr<Behaviour> m_behaviour;
    Fields m_fields;
};

}  // namespace tt

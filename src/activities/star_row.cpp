/*
 * Gives an activity its success feedback: a row of stars lit one by one, and a closing show on
 * goodM. StarRow finds the next star by visibility, so hideAll starts a new round; lighting the
 * last star plays goodM from frame 3, where SuccessShow's frame action picks a dancer from a
 * counter on the root.
 */
#include "activities/star_row.h"

#include <string>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/fields.h"
#include "platform/display/root.h"

namespace tt {

namespace {
// The success clips drawn for the puzzles and the find games.
constexpr const char* kSuccessShowClasses[] = {"Art_GoodShow"};
}  // namespace

void StarRow::hideAll() const {
    Clip& owner = m_owner.self();
    for (int k = 1; k <= m_count; ++k) {
        if (DisplayObject* star = owner.child("star" + std::to_string(k))) star->setVisible(false);
    }
    if (DisplayObject* good = owner.child("goodM")) good->setVisible(false);
}

void StarRow::revealNext() const {
    Clip& owner = m_owner.self();
    for (int k = 1; k <= m_count; ++k) {
        DisplayObject* star = owner.child("star" + std::to_string(k));
        if (!star || star->visible()) continue;
        star->setVisible(true);
        // With three stars the first two reveals play the star sound and the third starts the
        // show.
        if (k < m_count) {
            star1Sound();
        } else {
            good1Sound();
            if (Clip* good = owner.childClip("goodM")) {
                good->setVisible(true);
                good->playFrom(3);
            }
        }
        return;
    }
}

void StarRow::star1Sound() const { playAlone(m_sounds.star); }
void StarRow::good1Sound() const { playAlone(m_sounds.good); }
void StarRow::wronig1Sound() const { playAlone(m_sounds.wrong); }

void StarRow::playAlone(const char* name) const {
    m_owner.stopAllSounds();
    m_owner.playSound(name);
}

SuccessShow::SuccessShow(Clip& self) : Behaviour(self) {
    self.setFrameAction(1, [this] { this->self().stop(); });
    const int last = self.frameCount();
    // Frame 3 is where the show starts; its children are made before its action runs.
    if (last >= 3) {
        // When frame 3 is also the last frame, this one action both picks the dancer and rests the
        // clip; the condition below leaves that case out.
        self.setFrameAction(3, [this, last] {
            nextDancer();
            if (last == 3) this->self().stop();
        });
    }
    if (last > 1 && last != 3) self.setFrameAction(last, [this] { this->self().stop(); });
}

void SuccessShow::nextDancer() {
    Clip* dancer = self().childClip("dancer");
    if (!dancer || dancer->frameCount() < 1) return;
    Fields& shared = root().fields();
    const int shown = shared.getInt("goodDancer");
    // Frames count from 1. With four dancers, 0 leads to 1, 3 to 4, and 4 wraps to 1; a negative
    // field counts as 0.
    const int next = (shown < 0 ? 0 : shown) % dancer->frameCount() + 1;
    shared.setInt("goodDancer", next);
    dancer->showFrame(next);
}

void registerSuccessShows(BehaviourRegistry& registry) {
    for (const char* name : kSuccessShowClasses) registerBehaviour<SuccessShow>(registry, name);
}

}  // namespace tt

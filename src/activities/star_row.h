#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

// The three feedback sounds of a star row, by sound-bank name.
struct StarSounds {
    const char* star;
    const char* good;
    const char* wrong;
};

// The success feedback of an activity: its owner's children star1 … starN and goodM, and three
// sounds. Every sound first stops all sounds. The row keeps no state of its own: which stars are
// lit is read from their visibility.
class StarRow {
public:
    StarRow(const Behaviour& owner, int count, StarSounds sounds)
        : m_owner(owner), m_count(count), m_sounds(sounds) {}

    // star1 … starN and goodM become invisible; goodM is not stopped.
    void hideAll() const;
    // Lights the first invisible star, with the star sound; the N-th plays the success sound
    // instead, shows goodM and plays it from its frame 3. Nothing when every star is lit.
    void revealNext() const;

    void star1Sound() const;
    void good1Sound() const;
    void wronig1Sound() const;

private:
    void playAlone(const char* name) const;

    const Behaviour& m_owner;
    int m_count;
    StarSounds m_sounds;
};

// The success clip goodM: rests on its frame 1 until started, and rests again on its last frame,
// showing how the show ended. Its child `dancer`, when it has one, holds the show's dancers, one a
// frame: each start from frame 3 shows the next of them, counting on from the one before in the
// root's field goodDancer (0 before any show; then the number of the last dancer shown), so that
// every show brings another dancer and the same run of shows always brings the same dancers.
class SuccessShow : public Behaviour {
public:
    explicit SuccessShow(Clip& self);

private:
    void nextDancer();
};

void registerSuccessShows(BehaviourRegistry& registry);

}  // namespace tt

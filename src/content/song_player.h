#pragma once

#include <string>

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct SongPlayerRow {
    const char* className;
    int groupSize;
    int endFrame;
};

// One player of a song page's group m1 … mN: a tap silences everything and plays the player's
// piece from frame 2; arriving at frame 2 rewinds the other players of the group; at its end
// frame the player shows frame 1 and stops.
class SongPlayer : public Behaviour {
public:
    SongPlayer(Clip& self, const SongPlayerRow& row);

private:
    void rewindRivals();

    int m_groupSize;
};

void registerSongPlayers(BehaviourRegistry& registry);

}  // namespace tt

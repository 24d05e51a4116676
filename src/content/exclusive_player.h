#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

enum class PlayerKind {
    S,      // one of the set s1 ... s12: silences and rewinds the others on frame 2, rests on frame 3
    Reset,  // the set's reset control: silences and rewinds all twelve on frame 3, then plays on
    M,      // one of a song page's group m1 ... mN: runs its piece once and rests on frame 1
};

struct ExclusivePlayerRow {
    const char* className;
    PlayerKind kind;
    int rivals;  // the names it rewinds are <letter>1 ... <letter><rivals>, its own left out
};

// A player of a set whose pieces cut each other off, so that one piece of the set sounds at a
// time. Its control `a` starts it: an s player and the reset control play from frame 2; an m
// player stops all sounds first. On arriving at its silence frame (2, or 3 for the reset control)
// it rewinds each rival (show frame 1 and stop); an s player also stops all sounds there. An m
// player shows frame 1 and stops on arriving at its last frame, the end of its piece.
//
// The players of a set stand in rows in reading order. In Arabic (the root's FrameLang 1), where
// rows run right to left, each player, drawn centred on its origin where the row puts it in the
// other languages, stands mirrored across the stage's middle as it joins the display (x becomes
// the stage's width less x). The player stays where it is, a direct child of the root addressed
// by its name; only its place is mirrored.
class ExclusivePlayer : public Behaviour {
public:
    ExclusivePlayer(Clip& self, const ExclusivePlayerRow& row);

private:
    void tap();
    void standInReadingOrder();
    void rewindRivals();

    const ExclusivePlayerRow& m_row;
};

void registerExclusivePlayers(BehaviourRegistry& registry);

}  // namespace tt

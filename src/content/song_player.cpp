/*
 * Lets the song players of one page take turns. A tap stops all sounds and plays the clip from
 * frame 2, whose action sends the other players back to frame 1; the end frame's action puts the
 * player itself back there. No record is kept of who is playing: players reach each other through
 * the root, by the instance names m1 up to the group size.
 */
#include "content/song_player.h"

#include <memory>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"

namespace tt {

namespace {

// Eight groups, one per song page; the group size is the number of players that rewind each other.
constexpr SongPlayerRow kRows[] = {
    {"Symbol38_2151", 5, 154}, {"Symbol43_2152", 5, 279}, {"Symbol44_2153", 5, 216},
    {"Symbol45_2154", 5, 168}, {"Symbol46_2156", 5, 156},
    {"Symbol60_2160", 6, 224}, {"Symbol61_2161", 6, 279}, {"Symbol62_2162", 6, 246},
    {"Symbol63_2164", 6, 113}, {"Symbol64_2166", 6, 229}, {"Symbol65_2167", 6, 184},
    {"Symbol66_2169", 4, 181}, {"Symbol67_2170", 4, 383}, {"Symbol68_2172", 4, 163},
    {"Symbol69_2173", 4, 226},
    {"Symbol70_2174", 5, 171}, {"Symbol71_2176", 5, 152}, {"Symbol72_2182", 5, 223},
    {"Symbol73_2183", 5, 154}, {"Symbol74_2185", 5, 137},
    {"Symbol75_2189", 4, 271}, {"Symbol76_2190", 4, 155}, {"Symbol77_2192", 4, 244},
    {"Symbol78_2193", 4, 129},
    {"Symbol79_2196", 4, 129}, {"Symbol80_2197", 4, 99}, {"Symbol81_2199", 4, 153},
    {"Symbol82_m4_group6", 4, 120},
    {"Symbol83_2204", 4, 215}, {"Symbol84_2206", 4, 124}, {"Symbol85_2207", 4, 141},
    {"Symbol86_2208", 4, 113},
    {"Symbol87_2212", 4, 166}, {"Symbol88_2214", 4, 104}, {"Symbol89_2216", 4, 138},
    {"Symbol90_2218", 4, 184},
};

}  // namespace

SongPlayer::SongPlayer(Clip& self, const SongPlayerRow& row) : Behaviour(self), m_groupSize(row.groupSize) {
    const int endFrame = row.endFrame;
    self.setFrameAction(1, [this] {
        Clip& clip = this->self();
        clip.stop();
        if (DisplayObject* a = clip.child("a")) {
            a->on(EventType::Click, "click", [this](PointerEvent&) {
                stopAllSounds();
                this->self().playFrom(2);
            });
        }
    });
    // Tied to the frame and not to the tap, so the rivals are also rewound when something else
    // plays this clip from frame 2.
    self.setFrameAction(2, [this] { rewindRivals(); });
    self.setFrameAction(endFrame, [this] { this->self().showFrame(1); });
}

void SongPlayer::rewindRivals() {
    const std::string& own = self().name();
    for (int k = 1; k <= m_groupSize; ++k) {
        const std::string name = "m" + std::to_string(k);
        // The player has just arrived at frame 2, and showing its own frame 1 would end its piece
        // at once. In a group of 4, m2 therefore rewinds m1, m3 and m4.
        if (name == own) continue;
        if (Clip* rival = root().childClip(name)) rival->showFrame(1);
    }
}

void registerSongPlayers(BehaviourRegistry& registry) {
    registerFamily<SongPlayer>(registry, kRows, {{"a", ChildKind::Button}});
}

}  // namespace tt

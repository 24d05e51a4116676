#include "content/resting_loop.h"

#include <memory>

#include "platform/display/clip.h"

namespace tt {

namespace {

// Each loop rests at its first pass of frame 1 after this many ticks: within 10 s of the last
// touch for every period below (a loop of P frames rests at most P frames after its time).
constexpr int Hint = 96;      // 4 s: a hint's few cycles
constexpr int Scenery = 144;  // 6 s: what moves on a stage page of its own accord
constexpr int Tune = 180;     // 7.5 s: the band's 7.3 s tune, heard to its end

constexpr RestingLoopRow kRows[] = {
    {"Art_TapHint", false, Hint},
    {"Art_HandPointer", false, Hint},
    {"Art_BandPlaying", true, Tune},
    // the choir's stage
    {"Art_StageLights", false, Scenery},
    {"Art_ChoirSinger", true, Scenery},
    {"Art_StageMic", false, Scenery},
    {"Art_MicNotes", false, Scenery},
    // the dance floor
    {"Art_DanceFloor", false, Scenery},
    {"Art_DiscoDots", false, Scenery},
    {"Art_DiscoBeams", false, Scenery},
    {"Art_PartyCorners", false, Scenery},
    {"Art_Dancer", true, Scenery},
    {"Art_MirrorBall", false, Scenery},
};

}  // namespace

RestingLoop::RestingLoop(Clip& self, const RestingLoopRow& row) : Behaviour(self) {
    self.restAfter(row.restAfter);
}

void registerRestingLoops(BehaviourRegistry& registry) {
    for (const auto& row : kRows) {
        const auto* r = &row;
        registry.add({row.className,
                      [r](Clip& clip) -> std::unique_ptr<Behaviour> {
                          return std::make_unique<RestingLoop>(clip, *r);
                      },
                      {},
                      row.prefix});
    }
}

}  // namespace tt

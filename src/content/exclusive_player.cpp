/*
 * Builds a compile-time table of players and gives each clip the frame actions that let one piece
 * cut off the others. A tap on child `a` sends the clip to frame 2; an action chosen by kind then
 * looks up the rivals by name under the root and returns them to frame 1. Players hold no pointers
 * to each other, so instance names must match the numbering used here.
 */
#include "content/exclusive_player.h"

#include <array>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"

namespace tt {

namespace {

struct Member {
    PlayerKind kind;
    int group;
    const char* className;
};

using enum PlayerKind;
constexpr Member kMembers[] = {
#include "content/exclusive_player_rows.inc"
};

constexpr int kSetSize = 12;  // s1 ... s12

// Counts the M rows that share a group number; with three such rows, rewindRivals() tries m1 to
// m3, so a group's clips must be numbered from 1 without gaps.
constexpr int groupSize(int group) {
    int n = 0;
    for (const Member& m : kMembers) n += m.kind == PlayerKind::M && m.group == group ? 1 : 0;
    return n;
}

constexpr auto kRows = [] {
    std::array<ExclusivePlayerRow, std::size(kMembers)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Member& m = kMembers[i];
        rows[i] = {.className = m.className,
                   .kind = m.kind,
                   .rivals = m.kind == PlayerKind::M ? groupSize(m.group) : kSetSize};
    }
    return rows;
}();

}  // namespace

ExclusivePlayer::ExclusivePlayer(Clip& self, const ExclusivePlayerRow& row) : Behaviour(self), m_row(row) {
    self.on(EventType::Added, "standInReadingOrder", [this](PointerEvent&) { standInReadingOrder(); });
    self.setFrameAction(1, [this] {
        Clip& clip = this->self();
        clip.stop();
        if (DisplayObject* a = clip.child("a"))
            a->on(EventType::Click, "tap", [this](PointerEvent&) { tap(); });
    });
    switch (row.kind) {
        case PlayerKind::S:
            self.setFrameAction(2, [this] {
                stopAllSounds();
                rewindRivals();
            });
            self.setFrameAction(3, [this] { this->self().stop(); });
            break;
        case PlayerKind::Reset:
            self.setFrameAction(3, [this] {
                stopAllSounds();
                rewindRivals();
            });
            break;
        case PlayerKind::M: {
            // The piece ends with the timeline: its last frame is the end frame.
            const int end = self.frameCount();
            // With two frames, frame 2 is both the start and the end of the piece, so one action
            // does both jobs; longer clips split them.
            if (end == 2) {
                self.setFrameAction(2, [this] {
                    rewindRivals();
                    this->self().showFrame(1);
                });
            } else if (end > 2) {
                self.setFrameAction(2, [this] { rewindRivals(); });
                self.setFrameAction(end, [this] { this->self().showFrame(1); });
            }
            break;
        }
    }
}

// Mirrors around the stage's middle, so an x of 100 becomes Stage::Width - 100. A second run would
// undo the first.
void ExclusivePlayer::standInReadingOrder() {
    constexpr int Arabic = 1;
    if (root().fields().getInt("FrameLang") != Arabic) return;
    Clip& clip = self();
    clip.setX(Stage::Width - clip.x());
}

// An M player silences sounds here because its frame 2 action only rewinds; the other kinds do so
// in their frame actions.
void ExclusivePlayer::tap() {
    if (m_row.kind == PlayerKind::M) stopAllSounds();
    self().playFrom(2);
}

void ExclusivePlayer::rewindRivals() {
    const char letter = m_row.kind == PlayerKind::M ? 'm' : 's';
    const std::string& own = self().name();
    for (int k = 1; k <= m_row.rivals; ++k) {
        const std::string name = letter + std::to_string(k);
        // A player must not send itself back to frame 1 while starting: s3 rewinds s1, s2 and s4
        // to s12. Names not found under the root are passed over.
        if (m_row.kind != PlayerKind::Reset && name == own) continue;
        if (Clip* rival = root().childClip(name)) rival->showFrame(1);
    }
}

void registerExclusivePlayers(BehaviourRegistry& registry) {
    registerFamilyWith<ExclusivePlayer>(registry, kRows, [](const ExclusivePlayerRow& row) {
        return std::vector<RequiredChild>{
            {"a", row.kind == PlayerKind::M ? ChildKind::Button : ChildKind::Clip}};
    });
}

}  // namespace tt

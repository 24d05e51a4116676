#include "activities/find_game.h"

#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"

namespace tt {

namespace {

constexpr FindGameRow kRows[] = {
#include "activities/find_game_rows.inc"
};

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

std::vector<RequiredChild> requiredOf(const FindGameRow& row) {
    std::vector<RequiredChild> out;
    for (int k = 1; k <= row.targets; ++k) {
        out.emplace_back(numbered("shapeA", k), ChildKind::Clip);
        out.emplace_back(numbered("star", k), ChildKind::Clip);
    }
    out.emplace_back("goodM", ChildKind::Clip);
    return out;
}

}  // namespace

FindGame::FindGame(Clip& self, const FindGameRow& row)
    : Behaviour(self), m_targets(row.targets), m_stars(*this, row.targets, row.sounds) {
    self.fields().setInt("i", 0);
    // Set-up runs on every entry into frame 1 and does not stop the clip.
    self.setFrameAction(1, [this] { setUp(); });
}

void FindGame::setUp() {
    m_stars.hideAll();
    Clip& clip = self();
    for (int k = 1; k <= m_targets; ++k) {
        clip.fields().setInt(numbered("shapeAV", k), 0);
        DisplayObject* target = clip.child(numbered("shapeA", k));
        if (!target) continue;
        target->on(EventType::Release, "click_shape_This_UP", [this](PointerEvent&) { releaseOverTarget(); });
        target->on(EventType::Press, numbered("click_shape_This_DOWN", k),
                   [this, k](PointerEvent&) { this->self().fields().setInt("i", k); });
    }
}

void FindGame::releaseOverTarget() {
    Fields& f = self().fields();
    const int k = f.getInt("i");
    if (k == 0) return;
    const std::string found = numbered("shapeAV", k);
    if (f.getInt(found) == 1) return;
    f.setInt(found, 1);
    m_stars.revealNext();
}

void registerFindGames(BehaviourRegistry& registry) {
    registerFamilyWith<FindGame>(registry, kRows, requiredOf);
    registerSuccessShows(registry);
}

}  // namespace tt

/*
 * Runs a find-the-targets game from a table of rows. A press on a target stores its number in a
 * field, and a release over a target marks that stored number found and reveals a star. Clicks
 * reach one listener on the whole game, which answers those on other things with a miss.
 */
#include "activities/find_game.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/events.h"
#include "platform/display/family.h"

namespace tt {

namespace {

constexpr FindGameRow kRows[] = {
#include "activities/find_game_rows.inc"
};

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

// For 3 targets this gives seven names: shapeA1, star1, shapeA2, star2, shapeA3, star3 and goodM.
// The puff and the things are not listed, and the code copes without them.
std::vector<RequiredChild> requiredOf(const FindGameRow& row) {
    std::vector<RequiredChild> out;
    for (int k = 1; k <= row.targets; ++k) {
        out.emplace_back(numbered("shapeA", k), ChildKind::Clip);
        out.emplace_back(numbered("star", k), ChildKind::Clip);
    }
    out.emplace_back("goodM", ChildKind::Clip);
    return out;
}

// The child of `game` that holds `o` (o itself when it is one), or null.
DisplayObject* childHolding(const Clip& game, DisplayObject* o) {
    while (o && o->parent() != &game) o = o->parent();
    // Null when the walk runs out of parents without meeting the game.
    return o;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Only the pointer to the miss sound's name is kept, so that string must outlive the game.
FindGame::FindGame(Clip& self, const FindGameRow& row)
    : Behaviour(self), m_targets(row.targets), m_stars(*this, row.targets, row.sounds), m_miss(row.miss) {
    self.fields().setInt("i", 0);
    // Set-up runs on every entry into frame 1 and does not stop the clip.
    self.setFrameAction(1, [this] { setUp(); });
}

// Hides the stars and clears the found flags together, so that both start again from nothing
// found.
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
    if (DisplayObject* puff = clip.child("missMark")) puff->setMouseEnabled(false);
    clip.on(EventType::Click, "notThatOne", [this](PointerEvent& e) { tapped(e); });
}

void FindGame::tapped(PointerEvent& e) {
    Clip& game = self();
    if (e.target == &game) {
        // The picture's own drawing (a shape is no target of its own: its clip takes the tap): the
        // puff, where the finger is.
        Clip* puff = game.childClip("missMark");
        if (!puff) return;
        const Point at = game.stageToLocal(e.stage);
        // A puff already playing keeps its place; only one at rest is moved to the finger.
        if (puff->frame() == 1 && !puff->isPlaying()) puff->setPosition(at.x, at.y);
        notThatOne(*puff);
        return;
    }
    // The target may lie deep inside a thing, so the walk goes up to the game's direct child,
    // whose name decides.
    DisplayObject* hit = childHolding(game, e.target);
    if (hit && hit->type() == DisplayObject::Type::Clip && startsWith(hit->name(), "thing"))
        notThatOne(*static_cast<Clip*>(hit));
}

// At rest means stopped on frame 1. The test guards sound and animation together.
void FindGame::notThatOne(Clip& answer) {
    if (answer.frame() != 1 || answer.isPlaying()) return;
    playSound(m_miss);
    answer.playFrom(2);
}

// Works on the last pressed number, not the target under the release: press 2, release over 5, and
// 2 is counted. Zero means nothing pressed since the start.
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

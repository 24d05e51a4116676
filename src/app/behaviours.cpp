#include "app/behaviours.h"

#include <memory>
#include <string>

#include "activities/colouring_page.h"
#include "activities/find_game.h"
#include "activities/instrument_keyboard.h"
#include "activities/scratch_reveal.h"
#include "activities/scratch_reveal_clip.h"
#include "activities/shape_puzzle.h"
#include "content/exclusive_player.h"
#include "content/lang_caption.h"
#include "content/page_starter.h"
#include "content/resting_clip.h"
#include "content/self_contained_clip.h"
#include "content/trigger_button.h"
#include "platform/display/clip.h"
#include "shell/exit_panel.h"
#include "shell/root_timeline.h"
#include "shell/shell_behaviours.h"

namespace tt {

namespace {

// The scratch-off book belongs to the root: each root gets its own game, which the root's page
// frames call, and the root must place the children that the game reaches.
void attachScratchReveal(BehaviourRegistry& registry) {
    const BehaviourEntry* rootEntry = registry.find(RootTimeline::ClassName);
    if (!rootEntry) return;
    BehaviourEntry entry = *rootEntry;
    entry.make = [make = rootEntry->make](Clip& root) {
        std::unique_ptr<Behaviour> behaviour = make(root);
        if (auto* timeline = dynamic_cast<RootTimeline*>(behaviour.get())) {
            auto game = std::make_shared<ScratchReveal>(root);
            timeline->setScratchPageHook([game](int page) { game->setUpPage(page); });
        }
        return behaviour;
    };
    for (int k = 1; k <= 8; ++k) entry.requiredChildren.emplace_back("mask" + std::to_string(k));
    for (const char* name : {"revealAllButton", "NEX", "REV"}) entry.requiredChildren.emplace_back(name);
    entry.requiredChildren.emplace_back("aaaaa", ChildKind::Clip);
    registry.add(std::move(entry));
}

}  // namespace

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    attachScratchReveal(registry);
    registerExitPanelBehaviour(registry);
    registerExclusivePlayers(registry);
    registerInstrumentKeyboards(registry);
    registerRestingClips(registry);
    registerTriggerButtons(registry);
    registerSelfContainedClips(registry);
    registerPageStarters(registry);
    registerLangCaptions(registry);
    registerShapePuzzles(registry);
    registerFindGames(registry);
    registerScratchRevealClips(registry);
    registerColouringPage(registry);
}

}  // namespace tt

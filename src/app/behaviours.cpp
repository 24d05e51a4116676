/*
 * Hands one registry to the registration function of each behaviour family in turn, covering the
 * shell, the content helpers and the activities.
 */
#include "app/behaviours.h"

#include "activities/colouring_page.h"
#include "activities/find_game.h"
#include "activities/instrument_keyboard.h"
#include "activities/scratch_reveal.h"
#include "activities/scratch_reveal_clip.h"
#include "activities/shape_puzzle.h"
#include "activities/tape_recorder.h"
#include "content/exclusive_player.h"
#include "content/lang_caption.h"
#include "content/page_starter.h"
#include "content/resting_clip.h"
#include "content/resting_loop.h"
#include "content/self_contained_clip.h"
#include "content/trigger_button.h"
#include "shell/exit_panel.h"
#include "shell/shell_behaviours.h"

namespace tt {

// The registry is filled in place and has to be complete before loadAppContent binds symbols
// against it. Nothing here discovers families by itself: a new one needs its header included above
// and its call added to this list.
void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    registerScratchReveal(registry);
    registerExitPanelBehaviour(registry);
    registerExclusivePlayers(registry);
    registerInstrumentKeyboards(registry);
    registerTapeRecorder(registry);
    registerRestingClips(registry);
    registerRestingLoops(registry);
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

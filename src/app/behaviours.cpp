#include "app/behaviours.h"

#include "activities/find_game.h"
#include "activities/shape_puzzle.h"
#include "content/lang_caption.h"
#include "content/resting_clip.h"
#include "content/song_player.h"
#include "shell/exit_panel.h"
#include "shell/shell_behaviours.h"

namespace tt {

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    registerExitPanelBehaviour(registry);
    registerSongPlayers(registry);
    registerRestingClips(registry);
    registerLangCaptions(registry);
    registerShapePuzzles(registry);
    registerFindGames(registry);
}

}  // namespace tt

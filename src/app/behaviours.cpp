#include "app/behaviours.h"

#include "activities/colouring_page.h"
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
    registerColouringPage(registry);
}

}  // namespace tt

#include "app/behaviours.h"

#include "activities/instrument_keyboard.h"
#include "content/exclusive_player.h"
#include "content/lang_caption.h"
#include "content/resting_clip.h"
#include "shell/exit_panel.h"
#include "shell/shell_behaviours.h"

namespace tt {

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    registerExitPanelBehaviour(registry);
    registerExclusivePlayers(registry);
    registerInstrumentKeyboards(registry);
    registerRestingClips(registry);
    registerLangCaptions(registry);
}

}  // namespace tt

#include "app/behaviours.h"

#include "content/lang_caption.h"
#include "content/song_player.h"
#include "shell/shell_behaviours.h"

namespace tt {

void registerAllBehaviours(BehaviourRegistry& registry) {
    registerShellBehaviours(registry);
    registerSongPlayers(registry);
}

void registerContentBehaviours(BehaviourRegistry& registry, const SymbolLibrary& library) {
    registerLangCaptions(registry, library);
}

}  // namespace tt

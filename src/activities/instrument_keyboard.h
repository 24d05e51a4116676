#pragma once

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;

struct InstrumentKeyboardRow {
    const char* className;
    int keys;  // the key buttons aaa01 ... aaaNN
};

// An instrument of N keys, each a plain button that sounds its own note when pressed (the button's
// own sound). A finger held down glides across the keys, pressing each it reaches. The keyboard adds
// one thing: a tap on any key (press and release on that key) plays the root's note animation `n`
// from frame 2. It stops no sound and keeps no state.
class InstrumentKeyboard : public Behaviour {
public:
    InstrumentKeyboard(Clip& self, const InstrumentKeyboardRow& row);

    // The instance name of key k (1-based): aaa01, aaa02, ...
    static std::string keyName(int k);
    // The name of key k's tap handler: a followed by the (k + 1)-th letter, ab for aaa01.
    static std::string handlerName(int k);

private:
    void playNotes();
};

void registerInstrumentKeyboards(BehaviourRegistry& registry);

}  // namespace tt

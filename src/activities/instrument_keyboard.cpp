/*
 * Builds keyboards from a table of rows: when frame 1 runs, each key found by name gets a click
 * listener that starts the shared note animation on the root.
 */
#include "activities/instrument_keyboard.h"

#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"

namespace tt {

namespace {

constexpr InstrumentKeyboardRow kRows[] = {
#include "activities/keyboard_rows.inc"
};

}  // namespace

// Always writes two digits, so 7 gives aaa07 and 12 gives aaa12; k must stay within 0 to 99.
std::string InstrumentKeyboard::keyName(int k) {
    return std::string("aaa") + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10);
}

// Stays within the letters for k up to 25.
std::string InstrumentKeyboard::handlerName(int k) { return std::string("a") + static_cast<char>('a' + k); }

InstrumentKeyboard::InstrumentKeyboard(Clip& self, const InstrumentKeyboardRow& row) : Behaviour(self) {
    // Copied so that the frame action does not depend on the row.
    const int keys = row.keys;
    self.setKeysGlide(true);
    self.setFrameAction(1, [this, keys] {
        Clip& clip = this->self();
        clip.stop();
        for (int k = 1; k <= keys; ++k) {
            if (DisplayObject* key = clip.child(keyName(k)))
                key->on(EventType::Click, handlerName(k), [this](PointerEvent&) { playNotes(); });
        }
    });
}

void InstrumentKeyboard::playNotes() {
    // Looked up at each tap; without the clip a tap does nothing here.
    if (Clip* n = root().childClip("n")) n->playFrom(2);
}

void registerInstrumentKeyboards(BehaviourRegistry& registry) {
    registerFamilyWith<InstrumentKeyboard>(registry, kRows, [](const InstrumentKeyboardRow& row) {
        std::vector<RequiredChild> keys;
        for (int k = 1; k <= row.keys; ++k)
            keys.emplace_back(InstrumentKeyboard::keyName(k), ChildKind::Button);
        return keys;
    });
}

}  // namespace tt

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display_object.h"

namespace tt {

struct SymbolDef;

// A plain button: up, over, down and hit states and no timeline. The hit state decides where it
// takes the pointer; a press plays the symbol's down sound.
class Button : public DisplayObject {
public:
    enum class State { Up, Over, Down };

    explicit Button(const SymbolDef& def);
    const SymbolDef& def() const { return *m_def; }
    const std::string& className() const override;

    State state() const { return m_state; }
    void setState(State s);
    // The drawn children of the current state, and of the hit state.
    const std::vector<std::shared_ptr<DisplayObject>>& stateChildren(State s) const;
    const std::vector<std::shared_ptr<DisplayObject>>& hitChildren() const { return m_hit; }

    Rect localBounds() const override;
    bool hitTestLocal(Point local) const override;

private:
    const SymbolDef* m_def;
    State m_state = State::Up;
    std::vector<std::shared_ptr<DisplayObject>> m_up, m_over, m_down, m_hit;
};

}  // namespace tt

// Where keyboard and joypad navigation moves the focus: among the visible controls that take
// focus from navigation (FocusMode::ALL) and can process, under one top Control.
#pragma once

#include "engine/ui/GuiEvent.h"

#include <vector>

namespace zk {

class Control;

class FocusSearch {
public:
    // Weight of sideways distance against distance in the asked direction: a control straight
    // ahead wins over a nearer one off to the side.
    static constexpr double SIDEWAYS_WEIGHT = 2.0;

    FocusSearch() = delete;

    // In tree order, the scope itself included.
    static std::vector<Control*> candidates(Control& scope);
    // The next or previous candidate after from (FOCUS_NEXT, FOCUS_PREV), wrapping round, or
    // the nearest one in a direction (UP, DOWN, LEFT, RIGHT) whose near edge lies past from's
    // middle. Null when there is none.
    static Control* find(Control& from, UiAction action);
};

}  // namespace zk

// The input actions that drive the controls: accept, the four directions and focus-next (Tab;
// with shift it moves back). They live in the InputMap beside the game's own actions, so they
// can be rebound; stick axes count as a press when they cross the action's dead zone.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/ui/GuiEvent.h"

#include <map>
#include <tuple>

namespace zk {

class UiActions {
public:
    static constexpr const char* ACCEPT = "ui_accept";
    static constexpr const char* UP = "ui_up";
    static constexpr const char* DOWN = "ui_down";
    static constexpr const char* LEFT = "ui_left";
    static constexpr const char* RIGHT = "ui_right";
    static constexpr const char* FOCUS_NEXT = "ui_focus_next";
    static constexpr double DEADZONE = 0.5;

    // Adds each ui action the map lacks, with its default keys, joypad buttons and stick;
    // actions already there keep the game's bindings.
    static void register_defaults(InputMap& map);

    explicit UiActions(const InputMap& map) : _map(map) {}

    struct Edge {
        UiAction action = UiAction::NONE;
        bool pressed = false;
    };
    // What this event does to the ui actions. Keys and buttons press and release with the
    // event; an axis event that moves a stick into an action presses it, out of it releases it,
    // and within it does nothing.
    Edge classify(const InputEvent& event);

private:
    Edge _axis_edge(const InputEvent& event);

    const InputMap& _map;
    // Whether each (device, axis, direction) holds its action now.
    std::map<std::tuple<int, JoyAxis, int>, bool> _axis_held;
};

}  // namespace zk

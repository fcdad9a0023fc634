// Named input actions and what triggers them: physical keys, joypad buttons and joypad axes.
#pragma once

#include "engine/input/InputCodes.h"
#include "engine/input/InputEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct InputBinding {
    enum class Type { KEY, JOY_BUTTON, JOY_AXIS };
    Type type = Type::KEY;
    Key key = Key::UNKNOWN;
    JoyButton button = JoyButton::A;
    JoyAxis axis = JoyAxis::LEFT_X;
    double axis_direction = 1.0;  // the axis value at which the action is fully pressed: -1 or +1

    // A key or joypad button event of this binding's key or button, pressed or released. Axis
    // events never match: how far they push is Input's to judge.
    bool matches(const InputEvent& event) const;
    bool operator==(const InputBinding&) const = default;
};

class InputMap {
public:
    static InputMap& singleton();

    bool has_action(std::string_view action) const;
    // An analogue input below `deadzone` of its range counts as not pressed.
    void add_action(std::string_view action, double deadzone = 0.5);
    void erase_action(std::string_view action);  // with all its bindings
    // Binding to an action that does not exist does nothing; a binding already there is kept once.
    void action_add_key(std::string_view action, Key key);
    void action_add_joy_button(std::string_view action, JoyButton button);
    void action_add_joy_axis(std::string_view action, JoyAxis axis, double direction);

    // Unknown actions have no bindings and the default dead zone.
    const std::vector<InputBinding>& action_bindings(std::string_view action) const;
    double action_deadzone(std::string_view action) const;
    // A fresh press (not a key repeat) of a key or joypad button bound to the action: how an
    // input hook hears a one-shot action such as pause.
    bool is_action_press(const InputEvent& event, std::string_view action) const;
    std::vector<std::string> actions() const;

private:
    struct Action {
        std::string name;
        double deadzone = 0.5;
        std::vector<InputBinding> bindings;
    };

    Action* find(std::string_view action);
    const Action* find(std::string_view action) const;
    void add_binding(std::string_view action, const InputBinding& binding);

    std::vector<Action> _actions;  // in the order they were added, as a controls menu lists them
};

}  // namespace zk

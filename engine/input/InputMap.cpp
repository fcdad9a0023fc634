/*
 * Stores the actions in a vector and finds them by name with a linear scan. The functions that add
 * a key, button or axis each build an InputBinding and hand it to add_binding, which does the
 * checks they share. Input reads names, bindings and dead zones back as it handles presses and
 * axis moves, so a new binding counts from the next such event.
 */
#include "engine/input/InputMap.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <utility>

namespace zk {

InputMap& InputMap::singleton() {
    static InputMap map;
    return map;
}

const InputMap::Action* InputMap::find(std::string_view action) const {
    auto it = std::find_if(_actions.begin(), _actions.end(), [&](const Action& a) { return a.name == action; });
    // The pointer is into the vector, so it must not be kept across adding or erasing an action.
    return it == _actions.end() ? nullptr : &*it;
}

InputMap::Action* InputMap::find(std::string_view action) {
    return const_cast<Action*>(std::as_const(*this).find(action));
}

bool InputMap::has_action(std::string_view action) const { return find(action) != nullptr; }

void InputMap::add_action(std::string_view action, double deadzone) {
    // A dead zone of 1 or more could never be left, a negative one would press at rest.
    deadzone = clampd(deadzone, 0.0, 1.0);
    // Adding a known action again changes its dead zone and leaves its bindings and its place in
    // the list alone.
    if (Action* existing = find(action)) {
        existing->deadzone = deadzone;
        return;
    }
    _actions.push_back(Action{std::string(action), deadzone, {}});
}

void InputMap::erase_action(std::string_view action) {
    std::erase_if(_actions, [&](const Action& a) { return a.name == action; });
}

void InputMap::add_binding(std::string_view action, const InputBinding& binding) {
    Action* a = find(action);
    // Equality compares all fields, including those the binding's type does not use. Duplicates
    // are found because the callers leave those fields at their defaults.
    if (!a || std::find(a->bindings.begin(), a->bindings.end(), binding) != a->bindings.end()) return;
    a->bindings.push_back(binding);
}

void InputMap::action_add_key(std::string_view action, Key key) {
    InputBinding b;
    b.type = InputBinding::Type::KEY;
    b.key = key;
    add_binding(action, b);
}

void InputMap::action_add_joy_button(std::string_view action, JoyButton button) {
    InputBinding b;
    b.type = InputBinding::Type::JOY_BUTTON;
    b.button = button;
    add_binding(action, b);
}

void InputMap::action_add_joy_axis(std::string_view action, JoyAxis axis, double direction) {
    InputBinding b;
    b.type = InputBinding::Type::JOY_AXIS;
    b.axis = axis;
    // Just the sign is kept: -0.3 is stored as -1 and 0 as +1. Input multiplies axis values by
    // this number, so another size would skew the strength.
    b.axis_direction = direction < 0.0 ? -1.0 : 1.0;
    add_binding(action, b);
}

bool InputBinding::matches(const InputEvent& event) const {
    if (event.type == InputEvent::Type::KEY) return type == Type::KEY && key == event.key;
    if (event.type == InputEvent::Type::JOY_BUTTON) return type == Type::JOY_BUTTON && button == event.joy_button;
    return false;
}

bool InputMap::is_action_press(const InputEvent& event, std::string_view action) const {
    if (!event.pressed || event.echo) return false;
    const auto& bindings = action_bindings(action);
    return std::any_of(bindings.begin(), bindings.end(), [&](const InputBinding& b) { return b.matches(event); });
}

const std::vector<InputBinding>& InputMap::action_bindings(std::string_view action) const {
    // The caller gets a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<InputBinding> NONE;
    const Action* a = find(action);
    return a ? a->bindings : NONE;
}

double InputMap::action_deadzone(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->deadzone : Action{}.deadzone;
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> names;
    names.reserve(_actions.size());
    for (const Action& a : _actions) names.push_back(a.name);
    return names;
}

}  // namespace zk

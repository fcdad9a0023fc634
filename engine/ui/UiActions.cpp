/*
 * Turns raw input events into presses and releases of the interface's actions, using the bindings
 * in the InputMap. Keys and buttons carry their own pressed state, while a stick only reports
 * positions, so the last held state is remembered per device, axis and direction and compared with
 * the new one.
 */
#include "engine/ui/UiActions.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zk {
namespace {

struct Named {
    const char* name;
    UiAction action;
};

// The order counts: classify reports the first action whose binding matches, so a key bound to
// both accept and up gives accept.
constexpr Named ACTIONS[] = {
    {UiActions::ACCEPT, UiAction::ACCEPT}, {UiActions::UP, UiAction::UP},
    {UiActions::DOWN, UiAction::DOWN},     {UiActions::LEFT, UiAction::LEFT},
    {UiActions::RIGHT, UiAction::RIGHT},   {UiActions::FOCUS_NEXT, UiAction::FOCUS_NEXT},
};

struct AxisDefault {
    JoyAxis axis;
    double direction;
};

void add_default(InputMap& map, const char* action, std::initializer_list<Key> keys,
                 std::initializer_list<JoyButton> buttons, std::initializer_list<AxisDefault> axes) {
    // An action that exists but has no bindings is also left as it is.
    if (map.has_action(action)) return;
    map.add_action(action, UiActions::DEADZONE);
    for (Key k : keys) map.action_add_key(action, k);
    for (JoyButton b : buttons) map.action_add_joy_button(action, b);
    for (const AxisDefault& a : axes) map.action_add_joy_axis(action, a.axis, a.direction);
}

}  // namespace

void UiActions::register_defaults(InputMap& map) {
    add_default(map, ACCEPT, {Key::ENTER, Key::KP_ENTER, Key::SPACE}, {JoyButton::A}, {});
    add_default(map, UP, {Key::UP}, {JoyButton::DPAD_UP}, {{JoyAxis::LEFT_Y, -1.0}});
    add_default(map, DOWN, {Key::DOWN}, {JoyButton::DPAD_DOWN}, {{JoyAxis::LEFT_Y, 1.0}});
    add_default(map, LEFT, {Key::LEFT}, {JoyButton::DPAD_LEFT}, {{JoyAxis::LEFT_X, -1.0}});
    add_default(map, RIGHT, {Key::RIGHT}, {JoyButton::DPAD_RIGHT}, {{JoyAxis::LEFT_X, 1.0}});
    add_default(map, FOCUS_NEXT, {Key::TAB}, {}, {});
}

// Other event types, and keys bound to no action here, give the empty edge with NONE.
UiActions::Edge UiActions::classify(const InputEvent& event) {
    if (event.type == InputEvent::Type::JOY_AXIS) return _axis_edge(event);
    if (event.type != InputEvent::Type::KEY && event.type != InputEvent::Type::JOY_BUTTON) return {};
    for (const Named& named : ACTIONS) {
        const auto& bindings = _map.action_bindings(named.name);
        if (std::none_of(bindings.begin(), bindings.end(), [&](const InputBinding& b) { return b.matches(event); })) {
            continue;
        }
        // Shift+Tab walks the focus backwards.
        const bool back = named.action == UiAction::FOCUS_NEXT && event.type == InputEvent::Type::KEY && event.shift;
        return {back ? UiAction::FOCUS_PREV : named.action, event.pressed};
    }
    return {};
}

UiActions::Edge UiActions::_axis_edge(const InputEvent& event) {
    // One event can leave one direction and enter the other; the press is what matters then.
    Edge edge;
    for (const Named& named : ACTIONS) {
        for (const InputBinding& b : _map.action_bindings(named.name)) {
            if (b.type != InputBinding::Type::JOY_AXIS || b.axis != event.joy_axis) continue;
            // The sign turns the value towards the binding: -0.7 on LEFT_Y is 0.7 for up (-1) and
            // -0.7 for down (1), so with a dead zone of 0.5 only up is held.
            const double pushed = event.axis_value * b.axis_direction;
            const bool held = pushed > 0.0 && pushed >= _map.action_deadzone(named.name);  // a resting stick never presses
            // A direction seen for the first time starts as not held.
            bool& was = _axis_held[{event.device, b.axis, b.axis_direction < 0.0 ? -1 : 1}];
            if (held == was) continue;
            was = held;
            // A press replaces whatever was found before; a release is kept only if nothing was
            // found yet. A stick jumping from -0.8 to 0.8 on LEFT_X releases left and presses
            // right, and right's press is returned.
            if (held || edge.action == UiAction::NONE) edge = {named.action, held};
        }
    }
    return edge;
}

}  // namespace zk

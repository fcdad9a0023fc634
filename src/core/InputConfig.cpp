/*
 * Rebuilds the default bindings in the shared InputMap, one action at a time. Each action is
 * erased, added again with the common dead zone, then given its keys, buttons and axes. Calling it
 * again therefore gives the same map.
 */
#include "core/InputConfig.h"

#include "engine/input/InputMap.h"

#include <initializer_list>

namespace zk {
namespace {

struct AxisBinding {
    JoyAxis axis;
    double direction;  // axis value at which the action is fully pressed
};

void bind(InputMap& map, const char* action, std::initializer_list<Key> keys,
          std::initializer_list<JoyButton> buttons, std::initializer_list<AxisBinding> axes) {
    // Without the erase, earlier bindings would survive beside the defaults.
    if (map.has_action(action)) map.erase_action(action);
    map.add_action(action, InputConfig::DEADZONE);
    for (Key k : keys) map.action_add_key(action, k);
    for (JoyButton b : buttons) map.action_add_joy_button(action, b);
    for (const AxisBinding& a : axes) map.action_add_joy_axis(action, a.axis, a.direction);
}

}  // namespace

void InputConfig::register_defaults() {
    InputMap& map = InputMap::singleton();
    bind(map, ACCELERATE, {Key::W, Key::UP}, {JoyButton::A}, {{JoyAxis::TRIGGER_RIGHT, 1.0}});
    bind(map, BRAKE, {Key::S, Key::DOWN}, {JoyButton::X}, {{JoyAxis::TRIGGER_LEFT, 1.0}});
    // Both leans read the same stick axis, told apart by sign: -1 is a full lean back, 1 a full
    // lean forward.
    bind(map, LEAN_BACK, {Key::A, Key::LEFT}, {JoyButton::DPAD_LEFT}, {{JoyAxis::LEFT_X, -1.0}});
    bind(map, LEAN_FORWARD, {Key::D, Key::RIGHT}, {JoyButton::DPAD_RIGHT}, {{JoyAxis::LEFT_X, 1.0}});
    bind(map, RESTART, {Key::R}, {JoyButton::Y}, {});
    bind(map, PAUSE, {Key::ESCAPE, Key::P}, {JoyButton::START}, {});
}

}  // namespace zk

/*
 * Checks that registering the default controls puts back exactly the known bindings, and that a
 * stick has to leave its dead zone before it counts as input. The bindings live in one InputMap
 * shared by the whole program, so each test registers the defaults first and does not rely on what
 * ran before.
 */
#include "core/InputConfig.h"

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// This helper and the two after it fill in only the fields their type uses; the rest keep their
// defaults so that whole bindings can be compared.
InputBinding key(Key k) {
    InputBinding b;
    b.type = InputBinding::Type::KEY;
    b.key = k;
    return b;
}

InputBinding button(JoyButton j) {
    InputBinding b;
    b.type = InputBinding::Type::JOY_BUTTON;
    b.button = j;
    return b;
}

// The direction picks one half of the axis: LEFT_X at -1 leans back and at +1 leans forward.
InputBinding axis(JoyAxis a, double direction) {
    InputBinding b;
    b.type = InputBinding::Type::JOY_AXIS;
    b.axis = a;
    b.axis_direction = direction;
    return b;
}

TEST(InputConfig, RegisteringAgainLeavesExactlyTheDefaultBindings) {
    InputMap& map = InputMap::singleton();
    InputConfig::register_defaults();
    // An extra key and a changed dead zone, both of which the second registration has to undo.
    map.action_add_key(InputConfig::ACCELERATE, Key::Q);
    map.add_action(InputConfig::PAUSE, 0.9);
    InputConfig::register_defaults();

    struct Case {
        const char* action;
        std::vector<InputBinding> bindings;
    };
    const Case cases[] = {
        {"accelerate", {key(Key::W), key(Key::UP), button(JoyButton::A), axis(JoyAxis::TRIGGER_RIGHT, 1.0)}},
        {"brake", {key(Key::S), key(Key::DOWN), button(JoyButton::X), axis(JoyAxis::TRIGGER_LEFT, 1.0)}},
        {"lean_back", {key(Key::A), key(Key::LEFT), button(JoyButton::DPAD_LEFT), axis(JoyAxis::LEFT_X, -1.0)}},
        {"lean_forward", {key(Key::D), key(Key::RIGHT), button(JoyButton::DPAD_RIGHT), axis(JoyAxis::LEFT_X, 1.0)}},
        {"restart", {key(Key::R), button(JoyButton::Y)}},
        {"pause", {key(Key::ESCAPE), key(Key::P), button(JoyButton::START)}},
    };
    for (const Case& c : cases) {
        // Vectors compare in order, so the sequence of the bindings counts as well as their
        // content.
        EXPECT_EQ(map.action_bindings(c.action), c.bindings) << c.action;
        EXPECT_DOUBLE_EQ(map.action_deadzone(c.action), 0.2) << c.action;
    }
    EXPECT_EQ(std::vector<std::string>(InputConfig::DRIVE_ACTIONS.begin(), InputConfig::DRIVE_ACTIONS.end()),
              (std::vector<std::string>{"accelerate", "brake", "lean_back", "lean_forward"}));
}

TEST(InputConfig, StickInsideTheDeadZoneDoesNotLean) {
    InputConfig::register_defaults();
    // A fresh Input on the shared map, so no press is left over from elsewhere.
    Input input(InputMap::singleton());
    InputEvent e;
    e.type = InputEvent::Type::JOY_AXIS;
    e.joy_axis = JoyAxis::LEFT_X;

    // 0.15 is inside the dead zone of 0.2, and 0.5 below is outside it but short of full strength.
    e.axis_value = -0.15;
    input.parse_event(e);
    EXPECT_FALSE(input.is_action_pressed(InputConfig::LEAN_BACK));

    e.axis_value = -0.5;
    input.parse_event(e);
    EXPECT_TRUE(input.is_action_pressed(InputConfig::LEAN_BACK));
    EXPECT_GT(input.get_action_strength(InputConfig::LEAN_BACK), 0.0);
    EXPECT_LT(input.get_action_strength(InputConfig::LEAN_BACK), 1.0);
    EXPECT_FALSE(input.is_action_pressed(InputConfig::LEAN_FORWARD));
}

}  // namespace
}  // namespace zk

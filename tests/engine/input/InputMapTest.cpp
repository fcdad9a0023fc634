/*
 * Checks the table that links action names to keys, joypad buttons and axes, without any Input
 * object. Tests change an InputMap through its add and erase calls and read it back through its
 * queries, covering duplicates, order, re-added actions and unknown names. The last test feeds
 * hand-made events to is_action_press, which answers from the event and the bindings passed to it.
 */
#include "engine/input/InputMap.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// Sets nothing but the key, so comparing with it relies on a default InputBinding having the type
// that action_add_key stores.
InputBinding key_binding(Key key) {
    InputBinding b;
    b.key = key;
    return b;
}

class InputMapTest : public ::testing::Test {
protected:
    InputMap map;
};

TEST_F(InputMapTest, BindingsAreKeptOnceInTheOrderAdded) {
    map.add_action("jump");
    map.action_add_key("jump", Key::SPACE);
    map.action_add_key("jump", Key::W);
    map.action_add_key("jump", Key::SPACE);
    map.action_add_joy_button("jump", JoyButton::A);
    map.action_add_joy_button("jump", JoyButton::A);

    const auto& bindings = map.action_bindings("jump");
    // ASSERT stops the test here on a wrong size, so the indexing below can't run past the end.
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0], key_binding(Key::SPACE));
    EXPECT_EQ(bindings[1], key_binding(Key::W));
    EXPECT_EQ(bindings[2].type, InputBinding::Type::JOY_BUTTON);
    EXPECT_EQ(bindings[2].button, JoyButton::A);
}

TEST_F(InputMapTest, AxisDirectionIsStoredAsItsSignSoEqualDirectionsDoNotDuplicate) {
    map.add_action("lean_back");
    // -0.3 and -1.0 both become -1.0 and share one binding; 2.0 becomes 1.0 and adds the second.
    map.action_add_joy_axis("lean_back", JoyAxis::LEFT_Y, -0.3);
    map.action_add_joy_axis("lean_back", JoyAxis::LEFT_Y, -1.0);
    map.action_add_joy_axis("lean_back", JoyAxis::LEFT_Y, 2.0);

    const auto& bindings = map.action_bindings("lean_back");
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].axis_direction, -1.0);
    EXPECT_EQ(bindings[1].axis_direction, 1.0);
}

TEST_F(InputMapTest, EraseThenReAddStartsWithoutTheOldBindings) {
    // The dead zone differs from the 0.5 expected at the end, so a value surviving the erase would
    // be noticed.
    map.add_action("brake", 0.3);
    map.action_add_key("brake", Key::S);
    map.erase_action("brake");
    EXPECT_FALSE(map.has_action("brake"));
    // Asking for the bindings of an erased action gives an empty list rather than a failure.
    EXPECT_TRUE(map.action_bindings("brake").empty());

    map.add_action("brake");
    map.action_add_key("brake", Key::DOWN);
    ASSERT_EQ(map.action_bindings("brake").size(), 1u);
    EXPECT_EQ(map.action_bindings("brake")[0], key_binding(Key::DOWN));
    EXPECT_EQ(map.action_deadzone("brake"), 0.5);
}

TEST_F(InputMapTest, AddingAnExistingActionOnlyResetsItsDeadzone) {
    map.add_action("throttle", 0.2);
    map.action_add_key("throttle", Key::W);
    // A second add_action replaces 0.2 with 0.4 but keeps the key and doesn't list the name twice.
    map.add_action("throttle", 0.4);

    EXPECT_EQ(map.action_deadzone("throttle"), 0.4);
    EXPECT_EQ(map.action_bindings("throttle").size(), 1u);
    EXPECT_EQ(map.actions(), std::vector<std::string>{"throttle"});
}

TEST_F(InputMapTest, UnknownActionsHaveNothingAndCannotBeBoundInto) {
    // Binding to an unknown name is ignored; it must not create the action as a side effect.
    map.action_add_key("ghost", Key::G);
    EXPECT_FALSE(map.has_action("ghost"));
    EXPECT_TRUE(map.action_bindings("ghost").empty());
    EXPECT_TRUE(map.actions().empty());
}

TEST_F(InputMapTest, ActionsListInTheOrderAddedAndErasingKeepsTheRest) {
    for (const char* name : {"throttle", "brake", "lean_forward", "lean_back"}) map.add_action(name);
    // Erases from the middle, so filling the gap with the last entry would break the expected
    // order.
    map.erase_action("brake");
    EXPECT_EQ(map.actions(), (std::vector<std::string>{"throttle", "lean_forward", "lean_back"}));
}

TEST_F(InputMapTest, OnlyAFreshPressOfABoundKeyOrButtonIsAnActionPress) {
    map.add_action("pause");
    map.action_add_key("pause", Key::ESCAPE);
    map.action_add_joy_button("pause", JoyButton::START);
    // The axis is bound and the event pushes it fully, so the JOY_AXIS row is false because of its
    // event type, not for lack of a binding.
    map.action_add_joy_axis("pause", JoyAxis::TRIGGER_LEFT, 1.0);
    struct Case {
        InputEvent event;
        bool press;
    };
    // Fills in matching key, button and axis values whatever the type, leaving type and pressed to
    // decide the outcome.
    const auto make = [](InputEvent::Type type, bool pressed) {
        InputEvent e;
        e.type = type;
        e.pressed = pressed;
        e.key = Key::ESCAPE;
        e.joy_button = JoyButton::START;
        e.joy_axis = JoyAxis::TRIGGER_LEFT;
        e.axis_value = 1.0;
        return e;
    };
    // The next three events each change one field of an event that would otherwise count as a
    // press.
    InputEvent echo = make(InputEvent::Type::KEY, true);
    echo.echo = true;
    InputEvent other_key = make(InputEvent::Type::KEY, true);
    other_key.key = Key::P;
    InputEvent other_button = make(InputEvent::Type::JOY_BUTTON, true);
    other_button.joy_button = JoyButton::A;
    const Case cases[] = {
        {make(InputEvent::Type::KEY, true), true},          {make(InputEvent::Type::JOY_BUTTON, true), true},
        {make(InputEvent::Type::KEY, false), false},        {make(InputEvent::Type::JOY_BUTTON, false), false},
        {echo, false},                                      {other_key, false},
        {other_button, false},                              {make(InputEvent::Type::JOY_AXIS, true), false},
        {make(InputEvent::Type::MOUSE_BUTTON, true), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index is streamed because the rows carry no name to tell them apart in a failure.
        EXPECT_EQ(map.is_action_press(cases[i].event, "pause"), cases[i].press) << "case " << i;
    }
    EXPECT_FALSE(map.is_action_press(make(InputEvent::Type::KEY, true), "no_such_action"));
}

}  // namespace
}  // namespace zk

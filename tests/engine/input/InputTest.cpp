/*
 * Feeds hand-made InputEvents to an Input and checks the action and key states it derives through
 * the InputMap it was built from. parse_event updates what is held, action_press and
 * action_release do the same from code, and end_frame closes the frame and clears the just-pressed
 * and just-released states. An action counts as pressed while at least one source holds it. A
 * table-driven part covers axes, whose dead zone decides both the press and the strength.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zk {
namespace {

InputEvent key_event(Key key, bool pressed, bool echo = false) {
    InputEvent e;
    e.type = InputEvent::Type::KEY;
    e.key = key;
    e.pressed = pressed;
    e.echo = echo;
    return e;
}

InputEvent button_event(int device, JoyButton button, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::JOY_BUTTON;
    e.device = device;
    e.joy_button = button;
    e.pressed = pressed;
    return e;
}

// Leaves the device at its default, so successive axis events come from the same device and
// replace one another's value.
InputEvent axis_event(JoyAxis axis, double value) {
    InputEvent e;
    e.type = InputEvent::Type::JOY_AXIS;
    e.joy_axis = axis;
    e.axis_value = value;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // The body runs after input has been built from the still empty map, so Input has to see
    // bindings added later. Two keys and a button on one action let the tests overlap several
    // sources.
    InputTest() {
        map.add_action("throttle");
        map.action_add_key("throttle", Key::W);
        map.action_add_key("throttle", Key::UP);
        map.action_add_joy_button("throttle", JoyButton::A);
    }

    InputMap map;
    // Has to be declared after map: members are initialised in declaration order, and this one is
    // built from map.
    Input input{map};
};

TEST_F(InputTest, ActionStaysPressedUntilEveryKeyOnItIsReleased) {
    input.parse_event(key_event(Key::W, true));
    input.parse_event(key_event(Key::UP, true));
    // Releases one of two held keys, so the key state and the action state must now differ.
    input.parse_event(key_event(Key::W, false));
    EXPECT_TRUE(input.is_action_pressed("throttle"));
    EXPECT_EQ(input.get_action_strength("throttle"), 1.0);
    EXPECT_FALSE(input.is_key_pressed(Key::W));
    EXPECT_TRUE(input.is_key_pressed(Key::UP));

    input.parse_event(key_event(Key::UP, false));
    EXPECT_FALSE(input.is_action_pressed("throttle"));
    EXPECT_EQ(input.get_action_strength("throttle"), 0.0);
}

TEST_F(InputTest, JustStatesLastUntilTheNextEndFrame) {
    input.parse_event(key_event(Key::W, true));
    EXPECT_TRUE(input.is_action_just_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_pressed("throttle")) << "reading must not consume the state";
    input.end_frame();
    EXPECT_FALSE(input.is_action_just_pressed("throttle"));
    EXPECT_TRUE(input.is_action_pressed("throttle"));

    // The third argument marks this event as an echo of a key already held. The UP press after it
    // is a real one, but the action is down already, so neither sets the just-pressed state.
    input.parse_event(key_event(Key::W, true, true));
    input.parse_event(key_event(Key::UP, true));
    EXPECT_FALSE(input.is_action_just_pressed("throttle")) << "echoes and extra keys are no new press";

    // The action is released with the last key, not the first.
    input.parse_event(key_event(Key::W, false));
    input.parse_event(key_event(Key::UP, false));
    EXPECT_TRUE(input.is_action_just_released("throttle"));
    input.end_frame();
    EXPECT_FALSE(input.is_action_just_released("throttle"));
}

// Press and release arrive without end_frame in between. The action ends up not held, yet a game
// polling once per frame can still see that it was tapped.
TEST_F(InputTest, TapWithinOneFrameShowsBothJustStates) {
    input.parse_event(key_event(Key::W, true));
    input.parse_event(key_event(Key::W, false));
    EXPECT_FALSE(input.is_action_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_released("throttle"));
}

TEST_F(InputTest, PressFromCodeCountsAsOneMoreInputWithItsStrength) {
    input.action_press("throttle", 0.4);
    EXPECT_TRUE(input.is_action_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_pressed("throttle"));
    EXPECT_DOUBLE_EQ(input.get_action_strength("throttle"), 0.4);

    // The strongest source wins: the key's 1.0 hides the 0.4 set from code, which shows again once
    // the key is up.
    input.parse_event(key_event(Key::W, true));
    EXPECT_EQ(input.get_action_strength("throttle"), 1.0);
    input.parse_event(key_event(Key::W, false));
    EXPECT_DOUBLE_EQ(input.get_action_strength("throttle"), 0.4);

    // Strength is capped at 1.0. This call replaces the earlier 0.4 rather than stacking on it, so
    // the single action_release below is enough.
    input.action_press("throttle", 1.7);
    EXPECT_EQ(input.get_action_strength("throttle"), 1.0);
    input.end_frame();
    input.action_release("throttle");
    EXPECT_FALSE(input.is_action_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_released("throttle"));
}

TEST_F(InputTest, CodeReleaseLeavesHeldKeysAlone) {
    input.parse_event(key_event(Key::W, true));
    input.action_press("throttle");
    // Takes back just the press made from code; W is a source of its own and keeps the action
    // down.
    input.action_release("throttle");
    EXPECT_TRUE(input.is_action_pressed("throttle"));
}

TEST_F(InputTest, JoypadButtonsOfDifferentDevicesHoldSeparately) {
    // A held button is identified by device and button together. Otherwise the release from device
    // 0 would also let go of device 1.
    input.parse_event(button_event(0, JoyButton::A, true));
    input.parse_event(button_event(1, JoyButton::A, true));
    input.parse_event(button_event(0, JoyButton::A, false));
    EXPECT_TRUE(input.is_action_pressed("throttle"));
    input.parse_event(button_event(1, JoyButton::A, false));
    EXPECT_FALSE(input.is_action_pressed("throttle"));
}

TEST_F(InputTest, KeyRebindWhileHeldStillReleases) {
    input.parse_event(key_event(Key::W, true));
    // Once the action is erased and rebuilt, W is no longer bound to it, so looking up the release
    // in the current map alone would find nothing to let go.
    map.erase_action("throttle");
    map.add_action("throttle");
    map.action_add_key("throttle", Key::D);
    input.parse_event(key_event(Key::W, false));
    EXPECT_FALSE(input.is_action_pressed("throttle"));
}

TEST_F(InputTest, ReleaseAllLetsGoOfKeysAndCodePresses) {
    input.parse_event(key_event(Key::W, true));
    input.action_press("throttle");
    // Clears the just-pressed state of the first press, so the check at the end can be met just by
    // the new one.
    input.end_frame();
    input.release_all();
    EXPECT_FALSE(input.is_action_pressed("throttle"));
    EXPECT_TRUE(input.is_action_just_released("throttle"));
    EXPECT_FALSE(input.is_key_pressed(Key::W));

    // A plain press, not an echo: release_all has forgotten W, so it counts as new.
    input.parse_event(key_event(Key::W, true));
    EXPECT_TRUE(input.is_action_just_pressed("throttle")) << "a key held through focus loss presses anew";
}

TEST_F(InputTest, UnknownActionsAreNeverPressed) {
    // Queries on a name that isn't in the map answer false or 0.0 instead of failing.
    EXPECT_FALSE(input.is_action_pressed("nitro"));
    EXPECT_FALSE(input.is_action_just_pressed("nitro"));
    EXPECT_FALSE(input.is_action_just_released("nitro"));
    EXPECT_EQ(input.get_action_strength("nitro"), 0.0);
}

struct AxisCase {
    double deadzone;
    double direction;
    double value;
    bool pressed;
    double min_strength;
    double max_strength;
};

// Google Test uses this to print a failing row in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const AxisCase& c) {
    return os << "deadzone " << c.deadzone << " direction " << c.direction << " value " << c.value;
}

class InputAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(InputAxisTest, DeadzoneDecidesPressAndScalesStrength) {
    const AxisCase c = GetParam();
    InputMap map;
    map.add_action("lean", c.deadzone);
    map.action_add_joy_axis("lean", JoyAxis::LEFT_X, c.direction);
    Input input(map);

    input.parse_event(axis_event(JoyAxis::LEFT_X, c.value));
    EXPECT_EQ(input.is_action_pressed("lean"), c.pressed);
    EXPECT_GE(input.get_action_strength("lean"), c.min_strength);
    EXPECT_LE(input.get_action_strength("lean"), c.max_strength);

    // Also runs for rows that were never pressed, and for a dead zone of 0.0, where a value of 0.0
    // must still count as released.
    input.parse_event(axis_event(JoyAxis::LEFT_X, 0.0));
    EXPECT_FALSE(input.is_action_pressed("lean")) << "a stick back at rest releases";
}

// Strength rescales the span beyond the dead zone to 0..1. With a dead zone of 1.0 that formula
// would be 0 / 0, so the last row pins the result to a full press.
INSTANTIATE_TEST_SUITE_P(Table, InputAxisTest,
                         ::testing::Values(AxisCase{0.2, 1.0, 0.15, false, 0.0, 0.0},   // inside the dead zone
                                           AxisCase{0.2, 1.0, 0.5, true, 0.3749, 0.3751},  // (0.5-0.2)/0.8
                                           AxisCase{0.2, 1.0, 1.0, true, 1.0, 1.0},
                                           AxisCase{0.2, 1.0, -0.8, false, 0.0, 0.0},  // wrong direction
                                           AxisCase{0.2, -1.0, -1.0, true, 1.0, 1.0},
                                           AxisCase{0.0, 1.0, 0.0, false, 0.0, 0.0},  // resting stick
                                           AxisCase{1.0, 1.0, 1.0, true, 1.0, 1.0}));

TEST(InputAxisMotionTest, MovingAxisChangesStrengthWithoutANewPress) {
    InputMap map;
    // With a dead zone of 0.0 the strength equals the axis value, so 0.9 can be expected directly.
    map.add_action("gas", 0.0);
    map.action_add_joy_axis("gas", JoyAxis::TRIGGER_RIGHT, 1.0);
    map.add_action("brake", 0.0);
    map.action_add_joy_axis("brake", JoyAxis::TRIGGER_LEFT, 1.0);
    Input input(map);

    input.parse_event(axis_event(JoyAxis::TRIGGER_RIGHT, 0.3));
    // Ends the frame of the first press; a new just-pressed state could then come just from the
    // move to 0.9.
    input.end_frame();
    input.parse_event(axis_event(JoyAxis::TRIGGER_RIGHT, 0.9));
    EXPECT_DOUBLE_EQ(input.get_action_strength("gas"), 0.9);
    EXPECT_FALSE(input.is_action_just_pressed("gas"));
    // The left trigger has sent no event, so its action stays up even with no dead zone.
    EXPECT_FALSE(input.is_action_pressed("brake"));
}

}  // namespace
}  // namespace zk

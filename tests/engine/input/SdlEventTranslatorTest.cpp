/*
 * Builds raw SDL events by hand, runs them through SdlEventTranslator and checks the engine events
 * that come out, so no window or device is needed. One SDL event can give none, one or several
 * results, which is why sizes are asserted before indexing. The translator keeps the window size
 * and the finger indices between calls, so the order of events inside a test matters. One test
 * passes the results on to an Input to check their effect on actions.
 */
#include "engine/input/Input.h"
#include "engine/input/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace zk {
namespace {

// SDL_Event is a union, and the empty braces start it from zero, so there are no modifiers by
// default. key.state stays 0, which is SDL_RELEASED, so pressed has to come from the event type.
SDL_Event key_down(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives touch positions and movement as fractions of the window, 0 to 1. All fingers share one
// touch device and differ by fingerId.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0.0f, float dy = 0.0f) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

SDL_Event controller_axis(SDL_JoystickID which, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // Returns a new list per call, while the translator itself lives for the whole test and
    // remembers earlier events.
    std::vector<InputEvent> translate(const SDL_Event& event) {
        std::vector<InputEvent> out;
        translator.translate(event, out);
        return out;
    }

    SdlEventTranslator translator;
};

struct ScancodeCase {
    SDL_Scancode scancode;
    Key key;
};

// Labels a failing row with SDL's own name for the key.
std::ostream& operator<<(std::ostream& os, const ScancodeCase& c) { return os << SDL_GetScancodeName(c.scancode); }

// The base fixture is a plain Test, so the parameter support is mixed in through
// WithParamInterface instead of TestWithParam.
class SdlScancodeTest : public SdlEventTranslatorTest, public ::testing::WithParamInterface<ScancodeCase> {};

TEST_P(SdlScancodeTest, KeysGoByPhysicalPosition) {
    const auto out = translate(key_down(GetParam().scancode));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::KEY);
    EXPECT_EQ(out[0].key, GetParam().key);
    EXPECT_TRUE(out[0].pressed);
}

// Takes both ends of the letter, digit and function key runs, where an offset mistake would show.
// NUM_0 has its own row because SDL places 0 after 9, not before 1.
INSTANTIATE_TEST_SUITE_P(Table, SdlScancodeTest,
                         ::testing::Values(ScancodeCase{SDL_SCANCODE_A, Key::A}, ScancodeCase{SDL_SCANCODE_Z, Key::Z},
                                           ScancodeCase{SDL_SCANCODE_1, Key::NUM_1},
                                           ScancodeCase{SDL_SCANCODE_9, Key::NUM_9},
                                           ScancodeCase{SDL_SCANCODE_0, Key::NUM_0},
                                           ScancodeCase{SDL_SCANCODE_F1, Key::F1},
                                           ScancodeCase{SDL_SCANCODE_F12, Key::F12},
                                           ScancodeCase{SDL_SCANCODE_RETURN, Key::ENTER},
                                           ScancodeCase{SDL_SCANCODE_DELETE, Key::DELETE_KEY},
                                           ScancodeCase{SDL_SCANCODE_RSHIFT, Key::SHIFT_RIGHT},
                                           ScancodeCase{SDL_SCANCODE_AC_BACK, Key::BACK}));

TEST_F(SdlEventTranslatorTest, KeyRepeatsAreEchoesAndUnknownKeysAreDropped) {
    const auto repeat = translate(key_down(SDL_SCANCODE_W, true));
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_TRUE(repeat[0].echo);

    // Changes just the type of a key-down event, which must be enough to turn it into a release.
    SDL_Event up = key_down(SDL_SCANCODE_W);
    up.type = SDL_KEYUP;
    const auto released = translate(up);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_FALSE(released[0].pressed);

    // The keypad 9 gives no event at all, rather than one with a placeholder key.
    EXPECT_TRUE(translate(key_down(SDL_SCANCODE_KP_9)).empty());
}

TEST_F(SdlEventTranslatorTest, KeysCarryShiftAndControlOrCommand) {
    // Left and right variants count alike, and the GUI key (Command on a Mac) sets ctrl as well.
    // Num Lock is also reported in mod but must set neither flag.
    const struct {
        Uint16 mod;
        bool shift, ctrl;
    } cases[] = {{KMOD_NONE, false, false}, {KMOD_RSHIFT, true, false}, {KMOD_LCTRL, false, true},
                 {KMOD_LGUI, false, true}, {KMOD_LSHIFT | KMOD_RCTRL, true, true}, {KMOD_NUM, false, false}};
    for (const auto& c : cases) {
        SDL_Event e = key_down(SDL_SCANCODE_V);
        e.key.keysym.mod = c.mod;
        const auto out = translate(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].shift, c.shift) << "mod " << c.mod;
        EXPECT_EQ(out[0].ctrl, c.ctrl) << "mod " << c.mod;
    }
}

TEST_F(SdlEventTranslatorTest, ControllerAxesAreNormalised) {
    // Dividing by 32767 makes the positive end exactly 1.0. The negative range is one larger, so
    // -32768 would give about -1.00003 and has to be clamped to -1.0.
    const struct {
        Sint16 raw;
        double value;
    } cases[] = {{-32768, -1.0}, {0, 0.0}, {16384, 16384.0 / 32767.0}, {32767, 1.0}};
    for (const auto& c : cases) {
        const auto out = translate(controller_axis(3, SDL_CONTROLLER_AXIS_LEFTY, c.raw));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, InputEvent::Type::JOY_AXIS);
        EXPECT_EQ(out[0].device, 3);
        EXPECT_EQ(out[0].joy_axis, JoyAxis::LEFT_Y);
        EXPECT_DOUBLE_EQ(out[0].axis_value, c.value) << c.raw;
    }
    // Triggers arrive as axes too, and full travel must give exactly 1.0.
    const auto trigger = translate(controller_axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    ASSERT_EQ(trigger.size(), 1u);
    EXPECT_EQ(trigger[0].joy_axis, JoyAxis::TRIGGER_RIGHT);
    EXPECT_EQ(trigger[0].axis_value, 1.0);
}

TEST_F(SdlEventTranslatorTest, ControllerButtonsMapByPosition) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 2;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    auto out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::JOY_BUTTON);
    EXPECT_EQ(out[0].joy_button, JoyButton::Y);
    EXPECT_EQ(out[0].device, 2);
    EXPECT_TRUE(out[0].pressed);

    // Reuses the event with a new type and button; cbutton.state was never set, so the type alone
    // tells press from release.
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].joy_button, JoyButton::DPAD_LEFT);
    EXPECT_FALSE(out[0].pressed);
}

TEST_F(SdlEventTranslatorTest, UnpluggedControllerReleasesWhatItHeld) {
    InputMap map;
    map.add_action("throttle");
    map.action_add_joy_button("throttle", JoyButton::RIGHT_SHOULDER);
    map.add_action("lean", 0.2);
    map.action_add_joy_axis("lean", JoyAxis::LEFT_X, 1.0);
    Input input(map);

    // Puts one button and one axis of the same controller in use, as both kinds have to be let go
    // when it disappears.
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.which = 4;
    press.cbutton.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    // 30000 / 32767 is about 0.92, well past the 0.2 dead zone of "lean".
    for (const SDL_Event& e : {press, controller_axis(4, SDL_CONTROLLER_AXIS_LEFTX, 30000)}) {
        for (const InputEvent& ie : translate(e)) input.parse_event(ie);
    }
    // Without these checks, the final ones would also pass if nothing had been pressed in the
    // first place.
    ASSERT_TRUE(input.is_action_pressed("throttle"));
    ASSERT_TRUE(input.is_action_pressed("lean"));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4;
    // The removal event names no buttons or axes, so the translator has to supply the releases
    // itself. They must carry the device that went away, since Input tracks holds by device.
    for (const InputEvent& ie : translate(removed)) {
        EXPECT_EQ(ie.device, 4);
        input.parse_event(ie);
    }
    EXPECT_FALSE(input.is_action_pressed("throttle"));
    EXPECT_FALSE(input.is_action_pressed("lean"));
}

TEST_F(SdlEventTranslatorTest, MouseButtonsMotionAndWheel) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 40;
    e.button.y = 30;
    auto out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::MOUSE_BUTTON);
    EXPECT_EQ(out[0].mouse_button, MouseButton::RIGHT);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[0].position, Vec2(40, 30));

    // Clears the union before it is used as another event kind; otherwise bytes of the button
    // event would be read as motion fields.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 50;
    e.motion.y = 20;
    e.motion.xrel = 10;
    e.motion.yrel = -10;
    out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::MOUSE_MOTION);
    EXPECT_EQ(out[0].position, Vec2(50, 20));
    EXPECT_EQ(out[0].relative, Vec2(10, -10));

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    // FLIPPED means the reported direction is reversed, so y = 1, normally a turn up, must come
    // out as WHEEL_DOWN.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    out = translate(e);
    ASSERT_EQ(out.size(), 2u) << "a wheel turn is a press and a release";
    EXPECT_EQ(out[0].mouse_button, MouseButton::WHEEL_DOWN);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[1].mouse_button, MouseButton::WHEEL_DOWN);
    EXPECT_FALSE(out[1].pressed);
}

TEST_F(SdlEventTranslatorTest, FingersGetSmallStableIndicesAndWindowPixels) {
    // The size is needed to turn fractions into pixels: (0.5, 0.25) in 800 by 600 becomes (400,
    // 150).
    translator.set_window_size(800, 600);
    const auto first = translate(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    const auto second = translate(finger(SDL_FINGERDOWN, 2002, 0.25f, 0.5f));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].type, InputEvent::Type::SCREEN_TOUCH);
    EXPECT_TRUE(first[0].pressed);
    EXPECT_EQ(first[0].finger, 0);
    EXPECT_EQ(first[0].position, Vec2(400, 150));
    EXPECT_EQ(second[0].finger, 1);

    // Lifts the first finger while the second stays down. This frees index 0 and leaves 1 in use.
    const auto lifted = translate(finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    ASSERT_EQ(lifted.size(), 1u);
    EXPECT_EQ(lifted[0].finger, 0);
    EXPECT_FALSE(lifted[0].pressed);

    // The movement is scaled like the position: 0.25 of 800 gives 200 pixels.
    const auto drag = translate(finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f, 0.25f, 0.0f));
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].type, InputEvent::Type::SCREEN_DRAG);
    EXPECT_EQ(drag[0].finger, 1) << "a finger keeps its index while others lift";
    EXPECT_EQ(drag[0].position, Vec2(400, 300));
    EXPECT_EQ(drag[0].relative, Vec2(200, 0));

    const auto third = translate(finger(SDL_FINGERDOWN, 3003, 0.0f, 0.0f));
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].finger, 0) << "a new finger takes the smallest free index";

    // This finger never went down, so it has no index, and both its motion and its lift are
    // dropped.
    EXPECT_TRUE(translate(finger(SDL_FINGERMOTION, 9009, 0.1f, 0.1f)).empty());
    EXPECT_TRUE(translate(finger(SDL_FINGERUP, 9009, 0.1f, 0.1f)).empty());
}

TEST_F(SdlEventTranslatorTest, TextIsPassedOnAndOtherEventsAddNothing) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Two UTF-8 bytes for one character, plus the terminator, fit easily in SDL's fixed text
    // buffer. The same bytes must come out unchanged.
    std::strcpy(e.text.text, "\xC3\xA9");  // é
    const auto out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::TEXT);
    EXPECT_EQ(out[0].text, "\xC3\xA9");

    // An event kind the translator has no use for gives an empty list, not an error.
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    EXPECT_TRUE(translate(window).empty());
}

}  // namespace
}  // namespace zk

// One input event as the engine sees it, whatever device produced it.
// Only the fields that belong to `type` mean anything; positions are in window pixels.
#pragma once

#include "engine/input/InputCodes.h"
#include "engine/math/Vec2.h"

#include <string>

namespace zk {

struct InputEvent {
    enum class Type { KEY, MOUSE_BUTTON, MOUSE_MOTION, SCREEN_TOUCH, SCREEN_DRAG, JOY_BUTTON, JOY_AXIS, TEXT };

    Type type = Type::KEY;
    bool pressed = false;  // KEY, MOUSE_BUTTON, SCREEN_TOUCH, JOY_BUTTON
    bool echo = false;     // KEY: repeated while held
    bool shift = false;    // KEY: a shift key was held
    bool ctrl = false;     // KEY: a control key (or the Mac's command key) was held
    Key key = Key::UNKNOWN;
    MouseButton mouse_button = MouseButton::LEFT;
    int finger = 0;     // SCREEN_TOUCH, SCREEN_DRAG: 0 for the first finger down, 1 for the next...
    Vec2 position;      // MOUSE_*, SCREEN_*
    Vec2 relative;      // MOUSE_MOTION, SCREEN_DRAG: movement since the last event
    int device = 0;     // JOY_*: the controller's instance id
    JoyButton joy_button = JoyButton::A;
    JoyAxis joy_axis = JoyAxis::LEFT_X;
    double axis_value = 0.0;  // JOY_AXIS: -1..1 for sticks, 0..1 for triggers
    std::string text;         // TEXT: UTF-8
};

}  // namespace zk

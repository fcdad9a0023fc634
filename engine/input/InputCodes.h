// Codes for keys, joypad buttons and axes and mouse buttons, independent of the platform layer.
// Keys name a physical position: the key found at that place on a US layout.
#pragma once

namespace zk {

enum class Key {
    UNKNOWN,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM_0, NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
    UP, DOWN, LEFT, RIGHT,
    ESCAPE, ENTER, SPACE, BACKSPACE, TAB,
    SHIFT_LEFT, SHIFT_RIGHT, CTRL_LEFT, CTRL_RIGHT, ALT_LEFT, ALT_RIGHT, META_LEFT, META_RIGHT,
    CAPS_LOCK,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    MINUS, EQUAL, COMMA, PERIOD, SLASH, SEMICOLON, APOSTROPHE, GRAVE, BACKSLASH,
    BRACKET_LEFT, BRACKET_RIGHT,
    HOME, END, PAGE_UP, PAGE_DOWN, INSERT, DELETE_KEY,
    KP_ENTER,
    BACK,  // the system back button (Android)
};

// Named by position on a common controller: A is the bottom face button, Y the top one.
enum class JoyButton {
    A, B, X, Y,
    BACK, GUIDE, START,
    LEFT_STICK, RIGHT_STICK,
    LEFT_SHOULDER, RIGHT_SHOULDER,
    DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT,
};

// Sticks run from -1 to 1 (negative is left or up); triggers from 0 to 1.
enum class JoyAxis { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT };

enum class MouseButton { LEFT, RIGHT, MIDDLE, WHEEL_UP, WHEEL_DOWN };

}  // namespace zk

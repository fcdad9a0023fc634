// A scene tree with a UI router on a 1280 x 720 window, and short ways to make input events.
#pragma once

#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiRouter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zk {

// Readable failure messages for the geometry the tests compare.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads have to stay in the
// namespace of the types they print.
inline void PrintTo(const Rect2& r, std::ostream* os) {
    *os << "Rect2(" << r.position.x << ", " << r.position.y << ", " << r.size.x << ", " << r.size.y << ")";
}

}  // namespace zk

namespace zk::ui_test {

// A wheel notch is a button event as well: pass a wheel direction as the button.
inline InputEvent mouse_button(Vec2 at, bool pressed, MouseButton button = MouseButton::LEFT) {
    InputEvent e;
    e.type = InputEvent::Type::MOUSE_BUTTON;
    e.mouse_button = button;
    e.pressed = pressed;
    e.position = at;
    return e;
}

inline InputEvent mouse_motion(Vec2 at) {
    InputEvent e;
    e.type = InputEvent::Type::MOUSE_MOTION;
    e.position = at;
    return e;
}

// The flags are positional, so Ctrl+V is key(Key::V, true, false, true).
inline InputEvent key(Key k, bool pressed = true, bool shift = false, bool ctrl = false) {
    InputEvent e;
    e.type = InputEvent::Type::KEY;
    e.key = k;
    e.pressed = pressed;
    e.shift = shift;
    e.ctrl = ctrl;
    return e;
}

// One event may carry several characters, whole UTF-8 sequences included.
inline InputEvent text_input(std::string text) {
    InputEvent e;
    e.type = InputEvent::Type::TEXT;
    e.text = std::move(text);
    return e;
}

inline InputEvent joy_button(JoyButton button, bool pressed = true) {
    InputEvent e;
    e.type = InputEvent::Type::JOY_BUTTON;
    e.joy_button = button;
    e.pressed = pressed;
    return e;
}

// Leaves pressed at its default, so code that filters on presses must look at the type for axis
// events.
inline InputEvent joy_axis(JoyAxis axis, double value) {
    InputEvent e;
    e.type = InputEvent::Type::JOY_AXIS;
    e.joy_axis = axis;
    e.axis_value = value;
    return e;
}

inline InputEvent touch(Vec2 at, bool pressed, int finger = 0) {
    InputEvent e;
    e.type = InputEvent::Type::SCREEN_TOUCH;
    e.position = at;
    e.pressed = pressed;
    e.finger = finger;
    return e;
}

class UiFixture : public ::testing::Test {
protected:
    static constexpr Vec2 WINDOW{1280, 720};

    // The size is shared by all tests in the process, so it is set anew for each one. A test that
    // resizes the window thus cannot disturb the next.
    UiFixture() { Viewport::set_size(WINDOW); }

    // A control of type T under parent, placed at a rectangle of the parent by its offsets.
    template <class T = Control>
    T* add_at(Node* parent, const Rect2& r) {
        T* c = parent->make_child<T>();
        // Offsets want the far edges, not the size: Rect2(10, 20, 30, 40) becomes 10, 20, 40, 60.
        c->set_offsets(r.position.x, r.position.y, r.end().x, r.end().y);
        return c;
    }

    bool click(Vec2 at) {
        // Both results are stored before they are combined. Joining the calls with && would skip
        // the release whenever the press went unused and leave the router with a button held down.
        const bool down = router.route(mouse_button(at, true));
        const bool up = router.route(mouse_button(at, false));
        return down && up;
    }
    // Tells whether the press was used. The result of the release is dropped.
    bool tap(Key k) {
        const bool down = router.route(key(k, true));
        router.route(key(k, false));
        return down;
    }

    // Must stay above the router, which is built from it: members are created in this order and
    // destroyed in reverse, so the tree outlives the router.
    SceneTree tree;
    UiRouter router{tree};
};

}  // namespace zk::ui_test

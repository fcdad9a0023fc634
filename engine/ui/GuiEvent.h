// An input event as a control receives it: pointer positions in the control's own space, and
// the ui action (see UiActions) that the event presses or releases, if any.
#pragma once

#include "engine/input/InputEvent.h"

namespace zk {

enum class UiAction { NONE, ACCEPT, UP, DOWN, LEFT, RIGHT, FOCUS_NEXT, FOCUS_PREV };

struct GuiEvent {
    InputEvent event;
    UiAction action = UiAction::NONE;
    bool action_pressed = false;  // true for a press (key repeats included), false for a release

    bool is_action_press(UiAction a) const { return action == a && action_pressed; }
    bool is_action_release(UiAction a) const { return action == a && !action_pressed; }
    bool is_mouse_button(MouseButton button) const {
        return event.type == InputEvent::Type::MOUSE_BUTTON && event.mouse_button == button;
    }
    bool is_left_press() const { return is_mouse_button(MouseButton::LEFT) && event.pressed; }
    bool is_left_release() const { return is_mouse_button(MouseButton::LEFT) && !event.pressed; }
    bool is_motion() const { return event.type == InputEvent::Type::MOUSE_MOTION; }
};

}  // namespace zk

/*
 * Turns fingers, and the mouse when emulation is on, into four held input actions. Raw events pass
 * through hit_test into _fingers, which maps each finger to the button under it; _sync_actions
 * compares that map with _held and sends only the differences to Input. process eases each
 * button's drawn press toward its held state. The button rectangles depend on the control's size
 * alone and are brought up to date before they are tested, drawn or handed out.
 */
#include "ui/TouchControls.h"

#include "core/InputConfig.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiRouter.h"

#include <limits>

namespace zk {

TouchControls::TouchControls() : Control("TouchControls") {
    // The order is fixed: _sync_layout places the buttons by index, and _held, _press and the
    // values in _fingers use the same indices.
    _buttons = {{{InputConfig::LEAN_BACK, "BACK", TouchIcon::LEFT, {}},
                 {InputConfig::LEAN_FORWARD, "FORWARD", TouchIcon::RIGHT, {}},
                 {InputConfig::BRAKE, "BRAKE", TouchIcon::SQUARE, {}},
                 {InputConfig::ACCELERATE, "GAS", TouchIcon::UP, {}}}};
    set_layout_preset(Preset::FULL_RECT);
    // Fingers come from the raw input; the pointer goes through to the HUD and the game.
    set_mouse_filter(MouseFilter::IGNORE);
    // Keeps the control processing while the game is paused, so a press can still ease out.
    set_process_mode(ProcessMode::ALWAYS);
    resized.connect(this, [this] { _sync_layout(); });
}

void TouchControls::enter_tree() {
    Control::enter_tree();
    if (UiRouter* router = UiRouter::of(*tree())) {
        _raw_input = router->on_raw_input(this, [this](const InputEvent& e) { return _on_raw_input(e); });
    }
}

void TouchControls::exit_tree() {
    // No action may stay pressed after the race.
    release_all();
    _raw_input.disconnect();
    _mouse_held = false;  // its release will not be heard out of the tree
    Control::exit_tree();
}

// Forgets every finger, which makes _sync_actions release whatever is held. A finger still on the
// glass counts again at its next drag event.
void TouchControls::release_all() {
    // The mouse button may still be down: a later move with it presses again, as a finger would.
    _fingers.clear();
    _sync_actions();
}

void TouchControls::set_opacity(double opacity) { set_modulate(modulate().with_alpha(opacity)); }

const std::array<TouchControls::TouchButton, TouchControls::BUTTON_COUNT>& TouchControls::buttons() {
    _sync_layout();
    return _buttons;
}

// Answers from what this control has pressed itself; the same action held on a keyboard does not
// count.
bool TouchControls::is_holding(std::string_view action) const {
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i) {
        if (_held[i] && action == _buttons[i].action) return true;
    }
    return false;
}

void TouchControls::_sync_layout() {
    const Vec2 s = size();
    // The layout depends on nothing but the size, so repeated calls end here at little cost.
    if (s == _laid_out_for) return;
    _laid_out_for = s;
    queue_redraw();
    // With no real height there is nothing to lay out: the rectangles are emptied, hit_test
    // answers -1 and draw paints nothing.
    _has_buttons = s.y > 1.0;
    if (!_has_buttons) {
        for (TouchButton& b : _buttons) b.rect = {};
        return;
    }
    // Everything scales with the height alone. At twice BASE_HEIGHT the buttons, margins and gaps
    // are doubled, whatever the width; the first pair is measured from the left edge, the second
    // from the right.
    const double k = s.y / BASE_HEIGHT;
    const Vec2 small = SMALL_SIZE * k;
    const Vec2 big = BIG_SIZE * k;
    const double m = MARGIN * k;
    const double g = GAP * k;
    const double small_top = s.y - m - small.y;
    _buttons[0].rect = {{m, small_top}, small};
    _buttons[1].rect = {{m + small.x + g, small_top}, small};
    _buttons[2].rect = {{s.x - m - big.x - g - small.x, small_top}, small};
    _buttons[3].rect = {{s.x - m - big.x, s.y - m - big.y}, big};
}

// Takes a point in the control's own coordinates and returns a button index, or -1. The padded
// rectangles can overlap, so the button with the nearest centre wins; squared distances are enough
// to compare.
int TouchControls::hit_test(Vec2 local) {
    _sync_layout();
    if (!_has_buttons) return -1;
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i) {
        const Rect2& r = _buttons[i].rect;
        if (!r.grown(HIT_PAD).has_point(local)) continue;
        // Strictly nearer only: on a tie the earlier button keeps it.
        const double distance = (r.center() - local).length_squared();
        if (distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

bool TouchControls::_on_raw_input(const InputEvent& e) {
    // The button is followed even while hidden, so a later move knows whether it is down.
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.mouse_button == MouseButton::LEFT) _mouse_held = e.pressed;
    if (!is_visible_in_tree()) return false;
    switch (e.type) {
        case InputEvent::Type::SCREEN_TOUCH:
            if (e.pressed) {
                _finger_down(e.finger, e.position);
            } else {
                _finger_up(e.finger);
            }
            break;
        case InputEvent::Type::SCREEN_DRAG:
            _finger_down(e.finger, e.position);
            break;
        case InputEvent::Type::MOUSE_BUTTON:
            if (!mouse_emulation || e.mouse_button != MouseButton::LEFT) break;
            if (e.pressed) {
                _finger_down(MOUSE_FINGER, e.position);
            } else {
                _finger_up(MOUSE_FINGER);
            }
            break;
        case InputEvent::Type::MOUSE_MOTION:
            // Moving the mouse without its button down presses nothing.
            if (mouse_emulation && _mouse_held) _finger_down(MOUSE_FINGER, e.position);
            break;
        default:
            break;
    }
    // Never consumed: the rest of the interface sees every event too.
    return false;
}

// Serves both the first touch and every move, so a finger can slide between buttons: going from
// BRAKE to GAS rewrites its entry, and one _sync_actions call releases the first and presses the
// second. Sliding off all buttons drops the entry.
void TouchControls::_finger_down(int finger, Vec2 window_position) {
    const int hit = hit_test(screen_transform().xform_inv(window_position));
    if (hit >= 0) {
        _fingers[finger] = static_cast<std::size_t>(hit);
    } else {
        _fingers.erase(finger);
    }
    _sync_actions();
}

void TouchControls::_finger_up(int finger) {
    _fingers.erase(finger);
    _sync_actions();
}

// Works from all fingers together, so a button with two fingers on it stays held until both have
// left. Comparing with _held sends one press or release per change, not one per event.
void TouchControls::_sync_actions() {
    std::array<bool, BUTTON_COUNT> wanted{};
    for (const auto& [finger, button] : _fingers) wanted[button] = true;
    Input& input = Input::singleton();
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i) {
        if (wanted[i] == _held[i]) continue;
        if (wanted[i]) {
            input.action_press(_buttons[i].action, 1.0);
        } else {
            input.action_release(_buttons[i].action);
        }
        _held[i] = wanted[i];
    }
    queue_redraw();
}

void TouchControls::process(double delta) {
    bool moving = false;
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i) {
        // move_toward stops exactly on its target, so next equals the old value once the button
        // has settled and the redraws end.
        const double next = move_toward(_press[i], _held[i] ? 1.0 : 0.0, PRESS_SPEED * delta);
        moving = moving || next != _press[i];
        _press[i] = next;
    }
    if (moving) queue_redraw();
}

void TouchControls::draw() {
    _sync_layout();
    if (!_has_buttons) return;
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i) {
        TouchButtonArt::draw(*this, _buttons[i].rect, _buttons[i].icon, _buttons[i].label, _press[i]);
    }
}

}  // namespace zk

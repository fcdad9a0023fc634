// The on-screen drive buttons of phones, and of desktop runs with --touch: BACK, FORWARD, BRAKE
// and GAS along the bottom of the screen. A held button presses its drive action as a held key
// would, so the bike cannot tell them apart. Fingers are followed in the raw input, before any
// control sees it, and nothing is taken from the rest of the interface. The control covers the
// whole screen; it keeps working while the game is paused.
#pragma once

#include "engine/core/Connection.h"
#include "engine/ui/Control.h"
#include "ui/TouchButtonArt.h"

#include <array>
#include <map>
#include <string_view>

namespace zk {

struct InputEvent;

class TouchControls : public Control {
public:
    static constexpr double MARGIN = 28.0;        // px at the base height
    static constexpr double GAP = 22.0;           // px at the base height
    static constexpr double HIT_PAD = 14.0;       // px on every side of a hit area, never scaled
    static constexpr double BASE_HEIGHT = 720.0;  // the screen height the sizes hold for
    static constexpr Vec2 SMALL_SIZE{170.0, 150.0};
    static constexpr Vec2 BIG_SIZE{210.0, 190.0};
    static constexpr double PRESS_SPEED = 9.0;    // press amount per second: a press in about 0.11 s
    static constexpr int MOUSE_FINGER = -1;       // the emulated mouse; touch fingers count from 0
    static constexpr std::size_t BUTTON_COUNT = 4;

    struct TouchButton {
        const char* action;
        const char* label;
        TouchIcon icon;
        Rect2 rect;  // in the control's space; empty while the screen has no height
    };

    TouchControls();

    // The left mouse button acts as one more finger; set before the control is shown.
    bool mouse_emulation = false;

    // Forgets every finger and releases every action this control holds.
    void release_all();
    // The opacity of the whole control (the player's touch_opacity setting).
    void set_opacity(double opacity);

    // In hit-test order: BACK, FORWARD, BRAKE, GAS, laid out for the current size.
    const std::array<TouchButton, BUTTON_COUNT>& buttons();
    // The button whose padded area holds the point (own space) with the nearest centre; -1 for none.
    int hit_test(Vec2 local);
    bool is_holding(std::string_view action) const;
    // 0 (up) to 1 (held): how far the button's look has followed its action.
    double press_amount(std::size_t index) const { return _press.at(index); }

protected:
    void enter_tree() override;
    void exit_tree() override;
    void process(double delta) override;
    void draw() override;

private:
    bool _on_raw_input(const InputEvent& event);
    void _finger_down(int finger, Vec2 window_position);
    void _finger_up(int finger);
    // Presses the actions of the buttons some finger is on and releases the others.
    void _sync_actions();
    void _sync_layout();

    std::array<TouchButton, BUTTON_COUNT> _buttons;
    std::array<bool, BUTTON_COUNT> _held{};
    std::array<double, BUTTON_COUNT> _press{};
    std::map<int, std::size_t> _fingers;  // finger to button; a finger on no button has no entry
    Vec2 _laid_out_for{-1.0, -1.0};
    bool _has_buttons = false;
    bool _mouse_held = false;
    Connection _raw_input;
};

}  // namespace zk

// A push button, or with toggle mode a button that stays on or off. It is pressed by a click
// released over it, or by the accept action (Enter, Space, the joypad's A) while focused; the
// press lands on release. Subclasses may draw themselves instead (override draw() and read
// draw_state(), is_held(), is_hovered(), has_focus()).
#pragma once

#include "engine/ui/Control.h"

#include <string>

namespace zk {

class Button : public Control {
public:
    enum class DrawState { NORMAL, HOVER, PRESSED, HOVER_PRESSED, DISABLED };

    explicit Button(std::string text = "", std::string name = "Button");

    // Several lines are drawn centred one under the other.
    const std::string& text() const { return _text; }
    void set_text(std::string text);

    bool is_disabled() const { return _disabled; }
    // A disabled button still takes the pointer (so clicks do not fall through) but does nothing.
    void set_disabled(bool disabled);

    bool toggle_mode() const { return _toggle_mode; }
    void set_toggle_mode(bool toggle);
    bool is_toggled_on() const { return _on; }
    // Emits toggled when the state changes.
    void set_toggled_on(bool on);

    // Held down by the pointer or the accept action, not yet released.
    bool is_held() const { return _held != Holder::NONE; }
    // The look of the moment: PRESSED while toggled on or held down over the button.
    DrawState draw_state() const;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;
    bool gui_input(const GuiEvent& event) override;
    // The text's lines in the theme's button font: their size, and drawn centred on the height
    // of rect, each aligned across it.
    Vec2 text_size() const;
    void draw_text(const Rect2& rect, const Color& color, HorizontalAlignment align = HorizontalAlignment::CENTER);

private:
    enum class Holder { NONE, POINTER, ACTION };

    void _press_down(Holder holder);
    void _release(bool activate);

    std::string _text;
    Holder _held = Holder::NONE;
    bool _pointer_inside = false;
    bool _disabled = false;
    bool _toggle_mode = false;
    bool _on = false;
};

}  // namespace zk

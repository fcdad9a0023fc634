/*
 * Turns pointer and accept-action events into presses. _held records which of the two holds the
 * button, and the other is ignored until that hold ends; gui_input() starts a hold through
 * _press_down() and ends it through _release(), which emits the signals. Disabling the button, or
 * losing focus during an accept hold, ends the hold without a press. Drawing takes its theme style
 * and text colour from draw_state().
 */
#include "engine/ui/Button.h"

#include "engine/text/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"

namespace zk {
namespace {

// Measuring and drawing both take their size here, so the minimum size matches the drawn text.
int button_font_size(const Theme& t) { return t.button.font_size > 0 ? t.button.font_size : t.font_size; }

}  // namespace

Button::Button(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    set_focus_mode(FocusMode::ALL);
    mouse_entered.connect([this] { queue_redraw(); });
    mouse_exited.connect([this] { queue_redraw(); });
    focus_entered.connect([this] { queue_redraw(); });
    focus_exited.connect([this] {
        queue_redraw();
        // A key held down on a button that loses focus presses nothing.
        if (_held == Holder::ACTION) _release(false);
    });
}

void Button::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    queue_layout();
    queue_redraw();
}

void Button::set_disabled(bool disabled) {
    if (disabled == _disabled) return;
    _disabled = disabled;
    if (disabled && is_held()) _release(false);
    queue_redraw();
}

void Button::set_toggle_mode(bool toggle) {
    _toggle_mode = toggle;
    if (!toggle) set_toggled_on(false);
}

void Button::set_toggled_on(bool on) {
    // Turning on needs toggle mode, turning off does not: set_toggle_mode() has already cleared
    // the mode when it calls this with false.
    if (on == _on || (on && !_toggle_mode)) return;
    _on = on;
    queue_redraw();
    toggled.emit(on);
}

Button::DrawState Button::draw_state() const {
    if (_disabled) return DrawState::DISABLED;
    // A pointer dragged off the button lifts its look but keeps the hold, and coming back shows it
    // pressed again. An accept hold ignores where the pointer is.
    const bool down = _on || _held == Holder::ACTION || (_held == Holder::POINTER && _pointer_inside);
    const bool hover = is_hovered();
    if (down) return hover ? DrawState::HOVER_PRESSED : DrawState::PRESSED;
    return hover ? DrawState::HOVER : DrawState::NORMAL;
}

bool Button::gui_input(const GuiEvent& e) {
    if (e.is_left_press()) {
        if (!_disabled && !is_held()) {
            _pointer_inside = true;
            _press_down(Holder::POINTER);
        }
        return true;
    }
    if (_held == Holder::POINTER && e.is_motion()) {
        const bool inside = has_point(e.event.position);
        if (inside != _pointer_inside) queue_redraw();
        _pointer_inside = inside;
        return true;
    }
    if (e.is_left_release()) {
        // The position is tested afresh here, so a release outside presses nothing;
        // _pointer_inside serves only the look.
        if (_held == Holder::POINTER) _release(has_point(e.event.position));
        return true;
    }
    if (e.is_action_press(UiAction::ACCEPT)) {
        // Echoes are refused, so a key already down when focus arrives cannot start a press by
        // repeating.
        if (!_disabled && !is_held() && !e.event.echo) _press_down(Holder::ACTION);
        return true;
    }
    if (e.is_action_release(UiAction::ACCEPT)) {
        if (_held == Holder::ACTION) _release(true);
        return true;
    }
    return false;
}

void Button::_press_down(Holder holder) {
    _held = holder;
    queue_redraw();
    button_down.emit();
}

// _held is cleared before any signal, so a handler that disables the button from button_up does
// not release it twice. _disabled is read after button_up for the same reason: such a handler
// still stops the press. toggled goes out before pressed, so handlers of pressed see the new
// state.
void Button::_release(bool activate) {
    _held = Holder::NONE;
    queue_redraw();
    button_up.emit();
    if (!activate || _disabled) return;
    if (_toggle_mode) set_toggled_on(!_on);
    pressed.emit();
}

Vec2 Button::content_minimum_size() const { return text_size() + theme().button.normal.minimum_size(); }

Vec2 Button::text_size() const {
    const Theme& t = theme();
    if (!t.font || _text.empty()) return {};
    const int px = button_font_size(t);
    const auto& lines = TextLayout::lines(*t.font, _text, px);
    return {TextLayout::widest(*t.font, lines, px), t.font->line_height(px) * static_cast<double>(lines.size())};
}

void Button::draw() {
    const ButtonTheme& bt = theme().button;
    const Rect2 box({0, 0}, size());
    const StyleBox* style = &bt.normal;
    Color color = bt.font_color;
    switch (draw_state()) {
        case DrawState::NORMAL: break;
        case DrawState::HOVER:
            style = &bt.hover;
            color = bt.font_hover_color;
            break;
        case DrawState::PRESSED:
        case DrawState::HOVER_PRESSED:
            style = &bt.pressed;
            color = bt.font_pressed_color;
            break;
        case DrawState::DISABLED:
            style = &bt.disabled;
            color = bt.font_disabled_color;
            break;
    }
    style->draw(*this, box);
    // Focus is drawn over the state's style, not in place of it.
    if (has_focus()) bt.focus.draw(*this, box);
    draw_text(style->content_rect(box), color);
}

void Button::draw_text(const Rect2& rect, const Color& color, HorizontalAlignment align) {
    const Theme& t = theme();
    if (!t.font || _text.empty()) return;
    const Font& font = *t.font;
    const int px = button_font_size(t);
    const auto& lines = TextLayout::lines(font, _text, px);
    const double line = font.line_height(px);
    // Two lines of 15 in a rect 40 high start 5 below its top; text taller than the rect runs over
    // equally above and below.
    const double top = rect.position.y + (rect.size.y - line * static_cast<double>(lines.size())) * 0.5;
    TextStyle style;
    style.align = align;
    style.width = rect.size.x;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double baseline = top + line * static_cast<double>(i) + font.ascent(px);
        draw_string(font, {rect.position.x, baseline}, lines[i], px, color, style);
    }
}

}  // namespace zk

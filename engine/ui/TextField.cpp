/*
 * Edits one line of text held as code points in _chars, with _text as its UTF-8 form for measuring
 * and for signals. gui_input inserts typed text, sends pressed keys to _key and turns pointer
 * positions into caret positions. _caret and _anchor are positions between characters, and the
 * selection is the span between them. draw updates _scroll_x, and _text_start applies it both to
 * drawing and to finding the character under the pointer.
 */
#include "engine/ui/TextField.h"

#include "engine/text/Font.h"
#include "engine/os/Utf8.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRouter.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// The field is at least this many wide letters wide.
constexpr int MIN_LETTERS = 4;

// C0 and C1 controls and delete have no place in one line of text.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Control characters are dropped and not replaced, so a line break between two pasted words joins
// them.
std::u32string printable(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        if (!is_control(c)) out.push_back(c);
    }
    return out;
}

std::string encode(const std::u32string& chars) {
    std::string out;
    for (char32_t c : chars) append_utf8(out, c);
    return out;
}

// The longest start of text that fits in width.
std::string_view fitting_start(const Font& font, std::string_view text, int size, double width) {
    std::size_t fits = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        next_code_point(text, pos);
        // Each start is measured whole, and pos stops only between code points, so the cut does
        // not split a UTF-8 sequence.
        if (font.string_width(text.substr(0, pos), size) > width) break;
        fits = pos;
    }
    return text.substr(0, fits);
}

// Keys that still move the focus or leave the screen while a field has it.
bool passes_through(Key key) {
    return key == Key::TAB || key == Key::UP || key == Key::DOWN || key == Key::ESCAPE || key == Key::BACK;
}

}  // namespace

TextField::TextField(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::ALL);
    focus_entered.connect([this] { queue_redraw(); });
    focus_exited.connect([this] {
        deselect();
        // Ends a drag under way as well, so later motion does not select in a field without focus.
        _selecting = false;
        queue_redraw();
    });
}

void TextField::set_text(std::string_view text) {
    // The argument may be a view of _text itself, as in set_max_length, so it is read into _chars
    // before _text is assigned. text_changed is not emitted here.
    _chars = printable(text);
    if (_max_length > 0 && length() > _max_length) _chars.resize(static_cast<std::size_t>(_max_length));
    _text = encode(_chars);
    _caret = _anchor = length();
    queue_redraw();
}

void TextField::set_placeholder(std::string text) {
    _placeholder = std::move(text);
    queue_redraw();
}

void TextField::set_max_length(int characters) {
    _max_length = std::max(characters, 0);
    if (_max_length > 0 && length() > _max_length) set_text(_text);
}

void TextField::set_alignment(HorizontalAlignment align) {
    _align = align;
    queue_redraw();
}

int TextField::font_size() const { return _font_size > 0 ? _font_size : theme().font_size; }

void TextField::set_font_size(int px) {
    _font_size = std::clamp(px, 0, Font::MAX_SIZE);
    queue_layout();
    queue_redraw();
}

void TextField::set_caret(int position) { _move_caret(position, false); }

void TextField::select(int from, int to) {
    // The ends may come in either order: select(5, 2) puts the caret at 2 and the anchor at 5.
    _anchor = std::clamp(from, 0, length());
    _caret = std::clamp(to, 0, length());
    queue_redraw();
}

std::string TextField::selected_text() const {
    return encode(_chars.substr(static_cast<std::size_t>(selection_start()),
                                static_cast<std::size_t>(selection_end() - selection_start())));
}

void TextField::insert_text(std::string_view text) {
    std::u32string add = printable(text);
    const bool had_selection = has_selection();
    // Goes before the length limit, so the room it frees counts. With a limit of 5, a full field
    // and 2 characters selected, inserting three characters keeps the first two.
    if (had_selection) _erase(selection_start(), selection_end());
    if (_max_length > 0) add.resize(std::min(add.size(), static_cast<std::size_t>(std::max(_max_length - length(), 0))));
    // Erasing a selection is a change even when nothing is left to insert, so it still has to
    // reach _changed.
    if (add.empty() && !had_selection) return;
    _chars.insert(static_cast<std::size_t>(_caret), add);
    _caret = _anchor = _caret + static_cast<int>(add.size());
    _changed();
}

void TextField::_move_caret(int position, bool extend) {
    // The clamp lets callers pass one step past either end. When extending, the anchor stays and
    // the selection grows or shrinks with the caret.
    _caret = std::clamp(position, 0, length());
    if (!extend) _anchor = _caret;
    queue_redraw();
}

// Expects 0 <= from <= to <= length(). Only _chars changes here, so the caller must finish with
// _changed to bring _text back in line.
void TextField::_erase(int from, int to) {
    _chars.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    _caret = _anchor = from;
}

void TextField::_changed() {
    // Encoded before the signal, which carries _text. Widths are measured on _text too, so a stale
    // copy would misplace the caret and the selection.
    _text = encode(_chars);
    queue_redraw();
    text_changed.emit(_text);
}

bool TextField::gui_input(const GuiEvent& e) {
    const InputEvent& ev = e.event;
    if (ev.type == InputEvent::Type::TEXT) {
        insert_text(ev.text);
        return true;
    }
    if (ev.type == InputEvent::Type::KEY) {
        if (passes_through(ev.key)) return false;
        // Every other key is the field's while it has focus, so typing never reaches the game.
        if (ev.pressed) _key(ev);
        return true;
    }
    if (e.is_left_press()) {
        // The press sets caret and anchor together; motion then moves the caret alone, which makes
        // the selection.
        _move_caret(_character_at(ev.position.x), false);
        _selecting = true;
        return true;
    }
    if (_selecting && e.is_motion()) {
        _move_caret(_character_at(ev.position.x), true);
        return true;
    }
    if (_selecting && e.is_left_release()) {
        _selecting = false;
        return true;
    }
    return false;
}

void TextField::_key(const InputEvent& key) {
    const bool shift = key.shift;
    switch (key.key) {
        case Key::LEFT:
        case Key::RIGHT: {
            const bool left = key.key == Key::LEFT;
            if (has_selection() && !shift) {
                // Without shift an arrow key collapses the selection to its side and takes no
                // further step: from 2..5, left goes to 2 and right to 5.
                _move_caret(left ? selection_start() : selection_end(), false);
            } else {
                _move_caret(_caret + (left ? -1 : 1), shift);
            }
            return;
        }
        case Key::HOME: _move_caret(0, shift); return;
        case Key::END: _move_caret(length(), shift); return;
        case Key::BACKSPACE:
        case Key::DELETE_KEY: {
            if (has_selection()) {
                _erase(selection_start(), selection_end());
            } else if (key.key == Key::BACKSPACE && _caret > 0) {
                _erase(_caret - 1, _caret);
            } else if (key.key == Key::DELETE_KEY && _caret < length()) {
                _erase(_caret, _caret + 1);
            } else {
                // Backspace at the start and delete at the end change nothing, so text_changed
                // must not be emitted.
                return;
            }
            _changed();
            return;
        }
        case Key::ENTER:
        case Key::KP_ENTER:
            // Key repeats are skipped, so holding the key submits once.
            if (!key.echo) text_submitted.emit(_text);
            return;
        case Key::A:
            if (key.ctrl) select_all();
            return;
        case Key::V:
            // Pasting goes through insert_text, so the control filter, the selection and the
            // length limit apply as they do to typing.
            if (const UiRouter* r = router(); key.ctrl && r != nullptr) insert_text(r->clipboard_text());
            return;
        default: return;
    }
}

Vec2 TextField::content_minimum_size() const {
    const Theme& t = theme();
    const Vec2 frame = t.text_field.normal.minimum_size();
    if (!t.font) return frame;
    const int px = font_size();
    // The text itself is not measured, so typing never changes the layout. The normal frame is
    // used even with focus, which keeps the minimum steady as focus comes and goes.
    return frame + Vec2(t.font->string_width("M", px) * MIN_LETTERS, t.font->line_height(px));
}

double TextField::_prefix_width(const Font& font, int characters) const {
    std::size_t bytes = 0;
    // Turns a count of characters into a count of bytes: in "aé", two characters take three bytes.
    for (int i = 0; i < characters && bytes < _text.size(); ++i) next_code_point(_text, bytes);
    return font.string_width(std::string_view(_text).substr(0, bytes), font_size());
}

Rect2 TextField::_inner() const {
    const TextFieldTheme& ft = theme().text_field;
    // Has to pick the same frame as draw, because the two styles may have different margins and
    // the pointer would then hit the wrong character.
    return (has_focus() ? ft.focus : ft.normal).content_rect(Rect2({0, 0}, size()));
}

void TextField::_scroll_to_caret(const Font& font, double inner_width) {
    const double width = _prefix_width(font, length());
    if (width <= inner_width) {
        _scroll_x = 0.0;
        return;
    }
    const double caret_x = _prefix_width(font, _caret);
    // Scrolls only as far as the caret needs: with 100 px of room, a caret at 250 moves an offset
    // of 0 to 150, and moving back to 200 leaves it there.
    _scroll_x = std::clamp(_scroll_x, caret_x - inner_width, caret_x);
    // After text is deleted, pulls the offset back so that no gap stays open at the right. The
    // text is wider than the frame here, so the upper limit is above zero.
    _scroll_x = std::clamp(_scroll_x, 0.0, width - inner_width);
}

double TextField::_text_start(const Font& font, const Rect2& inner) const {
    const double spare = inner.size.x - _prefix_width(font, length());
    // Alignment holds while the text fits; longer text scrolls from the left.
    double shift = -_scroll_x;
    if (spare >= 0.0 && _align == HorizontalAlignment::CENTER) shift = spare * 0.5;
    if (spare >= 0.0 && _align == HorizontalAlignment::RIGHT) shift = spare;
    return inner.position.x + shift;
}

int TextField::_character_at(double x) const {
    const Font* font = theme().font.get();
    if (font == nullptr) return length();
    const double start = _text_start(*font, _inner());
    // The nearest boundary between characters.
    double previous = 0.0;
    for (int i = 1; i <= length(); ++i) {
        const double w = _prefix_width(*font, i);
        // Each character is split at its middle. With letters 10 wide, 14 px into the text gives
        // position 1 and 16 px gives position 2.
        if (x < start + (previous + w) * 0.5) return i - 1;
        previous = w;
    }
    return length();
}

void TextField::draw() {
    const Theme& t = theme();
    const TextFieldTheme& ft = t.text_field;
    const bool focused = has_focus();
    const StyleBox& style = focused ? ft.focus : ft.normal;
    const Rect2 box({0, 0}, size());
    style.draw(*this, box);
    if (!t.font) return;
    const Font& font = *t.font;
    const int px = font_size();
    const Rect2 inner = style.content_rect(box);
    // Must run before _text_start, which reads the offset set here.
    _scroll_to_caret(font, inner.size.x);
    const double left = _text_start(font, inner);
    const double line = font.line_height(px);
    const double top = inner.position.y + (inner.size.y - line) * 0.5;
    const double baseline = top + font.ascent(px);
    // Keeps the selection's edges and the caret's centre inside the frame when their characters
    // are scrolled out of it.
    const auto clamp_x = [&](double x) { return std::clamp(x, inner.position.x, inner.end().x); };

    if (_chars.empty()) {
        TextStyle placeholder;
        placeholder.align = _align;
        placeholder.width = inner.size.x;
        draw_string(font, {inner.position.x, baseline}, fitting_start(font, _placeholder, px, inner.size.x), px,
                    ft.placeholder_color, placeholder);
    } else {
        if (focused && has_selection()) {
            const double x0 = clamp_x(left + _prefix_width(font, selection_start()));
            const double x1 = clamp_x(left + _prefix_width(font, selection_end()));
            draw_rect(Rect2(x0, top, x1 - x0, line), ft.selection_color);
        }
        // Only the characters wholly inside the frame are drawn, so scrolled text stays in it.
        constexpr double SLACK = 0.5;
        // Half a pixel of overhang is allowed, so rounding in the widths does not drop a character
        // that ends right at the frame.
        int first = 0;
        while (first < length() && left + _prefix_width(font, first) < inner.position.x - SLACK) ++first;
        int last = length();
        while (last > first && left + _prefix_width(font, last) > inner.end().x + SLACK) --last;
        const std::string visible =
            encode(_chars.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
        // Starts at the first visible character's place in the whole text, so hiding the
        // characters before it does not shift the rest.
        draw_string(font, {left + _prefix_width(font, first), baseline}, visible, px, ft.font_color);
    }
    if (focused) {
        const double x = clamp_x(left + _prefix_width(font, _caret)) - ft.caret_width * 0.5;
        draw_rect(Rect2(x, top, ft.caret_width, line), ft.caret_color);
    }
}

}  // namespace zk

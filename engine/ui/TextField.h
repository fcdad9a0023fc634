// One line of editable text. Typing arrives as text-input events (UTF-8) while the field has
// focus; the keys move the caret (with shift they select), delete, select all (ctrl+A), paste
// the clipboard (ctrl+V) and submit (Enter). A click puts the caret, a drag selects. A field
// with a maximum length takes no more characters than that, however they come. Losing focus
// is focus_exited. Positions count characters (code points), not bytes.
#pragma once

#include "engine/ui/Control.h"

#include <string>
#include <string_view>

namespace zk {

class Font;

class TextField : public Control {
public:
    explicit TextField(std::string name = "TextField");

    const std::string& text() const { return _text; }
    // Cut to the maximum length; the caret goes to the end and the selection is dropped. Only
    // edits by the user emit text_changed.
    void set_text(std::string_view text);
    const std::string& placeholder() const { return _placeholder; }
    void set_placeholder(std::string text);
    // 0: no limit.
    int max_length() const { return _max_length; }
    void set_max_length(int characters);
    int length() const { return static_cast<int>(_chars.size()); }

    HorizontalAlignment alignment() const { return _align; }
    void set_alignment(HorizontalAlignment align);
    // 0: the theme's size.
    int font_size() const;
    void set_font_size(int px);

    int caret() const { return _caret; }
    void set_caret(int position);
    bool has_selection() const { return _anchor != _caret; }
    int selection_start() const { return std::min(_anchor, _caret); }
    int selection_end() const { return std::max(_anchor, _caret); }
    // Selects [from, to); the caret ends at to.
    void select(int from, int to);
    void select_all() { select(0, length()); }
    void deselect() { _anchor = _caret; }
    std::string selected_text() const;

    // Replaces the selection (or inserts at the caret) with text less its control characters,
    // as much of it as the maximum length leaves room for; the caret follows it.
    void insert_text(std::string_view text);

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;
    bool gui_input(const GuiEvent& event) override;

private:
    void _key(const InputEvent& key);
    void _move_caret(int position, bool extend);
    void _erase(int from, int to);
    void _changed();
    double _prefix_width(const Font& font, int characters) const;
    int _character_at(double x) const;
    // The frame's inside, for the style of the moment.
    Rect2 _inner() const;
    // Keeps the caret in view when the text is longer than the frame is wide.
    void _scroll_to_caret(const Font& font, double inner_width);
    // Where the text starts in the field's own space.
    double _text_start(const Font& font, const Rect2& inner) const;

    std::u32string _chars;
    std::string _text;  // _chars in UTF-8
    std::string _placeholder;
    int _max_length = 0;
    int _font_size = 0;
    int _caret = 0;
    int _anchor = 0;    // the other end of the selection; equal to the caret when none
    double _scroll_x = 0.0;  // px of text scrolled off the left, to keep the caret in view
    HorizontalAlignment _align = HorizontalAlignment::LEFT;
    bool _selecting = false;
};

}  // namespace zk

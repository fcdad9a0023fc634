/*
 * Measures and draws text from the same line breaks: content_minimum_size and draw both ask
 * TextLayout::lines with the same font, size and wrap width, so the height asked for matches the
 * lines drawn. Setters that can change the measured size queue a layout as well as a redraw, the
 * others only a redraw. Font, size and colour are looked up in the theme at each use unless set
 * here.
 */
#include "engine/ui/Label.h"

#include "engine/text/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace zk {

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    set_mouse_filter(MouseFilter::IGNORE);
}

void Label::set_text(std::string text) {
    if (text == _text) return;
    // A counter that changes every frame mostly keeps its size: then only the drawing changes.
    const Vec2 before = content_minimum_size();
    _text = std::move(text);
    if (content_minimum_size() != before) queue_layout();
    queue_redraw();
}

const Font* Label::font() const { return _font ? _font.get() : theme().font.get(); }

void Label::set_font(std::shared_ptr<const Font> font) {
    _font = std::move(font);
    queue_layout();
    queue_redraw();
}

int Label::font_size() const { return _font_size > 0 ? _font_size : theme().font_size; }

void Label::set_font_size(int px) {
    // A negative size becomes 0, which font_size() reads as unset.
    _font_size = std::clamp(px, 0, Font::MAX_SIZE);
    queue_layout();
    queue_redraw();
}

Color Label::color() const { return _color ? *_color : theme().font_color; }

void Label::set_color(const Color& color) {
    _color = color;
    queue_redraw();
}

void Label::set_alignment(HorizontalAlignment align) {
    _align = align;
    queue_redraw();
}

void Label::set_vertical_alignment(VerticalAlignment align) {
    _valign = align;
    queue_redraw();
}

void Label::set_wrap(bool wrap) {
    _wrap = wrap;
    queue_layout();
    queue_redraw();
}

void Label::set_outline(int px, const Color& color) {
    _outline_size = std::max(px, 0);
    _outline_color = color;
    // The outline is not counted in the minimum size, so no layout is needed.
    queue_redraw();
}

Vec2 Label::content_minimum_size() const {
    const Font* f = font();
    if (f == nullptr || _text.empty()) return {};
    const int px = font_size();
    // While wrapping, the width is the parent's to give; the lines follow from it.
    const auto& lines = TextLayout::lines(*f, _text, px, _wrap ? size().x : 0.0);
    const double width = _wrap ? 0.0 : TextLayout::widest(*f, lines, px);
    // Three wrapped lines of height 20 give {0, 60}; an empty text or a missing font gives no size
    // at all.
    return {width, f->line_height(px) * static_cast<double>(lines.size())};
}

void Label::draw() {
    const Font* f = font();
    if (f == nullptr || _text.empty()) return;
    const int px = font_size();
    const Vec2 box = size();
    const auto& lines = TextLayout::lines(*f, _text, px, _wrap ? box.x : 0.0);
    const double line = f->line_height(px);
    const double block = line * static_cast<double>(lines.size());
    double top = 0.0;
    // A block taller than the box gets a negative top: 60 in a box of 40 starts at -10 and
    // overhangs both ends equally.
    if (_valign == VerticalAlignment::CENTER) top = (box.y - block) * 0.5;
    if (_valign == VerticalAlignment::BOTTOM) top = box.y - block;
    TextStyle style;
    style.align = _align;
    style.width = box.x;
    style.outline_size = _outline_size;
    style.outline_color = _outline_color;
    const Color c = color();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The ascent takes the position from the top of the line down to its baseline.
        draw_string(*f, {0.0, top + line * static_cast<double>(i) + f->ascent(px)}, lines[i], px, c, style);
    }
}

}  // namespace zk

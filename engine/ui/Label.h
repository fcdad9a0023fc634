// A block of text: the theme's font, size and colour unless set here, aligned in the label's
// rectangle, optionally wrapped at word boundaries to its width and outlined. Labels let the
// pointer through by default.
#pragma once

#include "engine/ui/Control.h"

#include <optional>
#include <string>

namespace zk {

class Font;

enum class VerticalAlignment { TOP, CENTER, BOTTOM };

class Label : public Control {
public:
    explicit Label(std::string text = "", std::string name = "Label");

    const std::string& text() const { return _text; }
    void set_text(std::string text);

    // Null, 0 or unset: the theme's.
    const Font* font() const;
    void set_font(std::shared_ptr<const Font> font);
    int font_size() const;
    void set_font_size(int px);
    Color color() const;
    void set_color(const Color& color);

    HorizontalAlignment alignment() const { return _align; }
    void set_alignment(HorizontalAlignment align);
    VerticalAlignment vertical_alignment() const { return _valign; }
    void set_vertical_alignment(VerticalAlignment align);

    // Wrapping labels need no width of their own; their height follows the width they get.
    bool wraps() const { return _wrap; }
    void set_wrap(bool wrap);

    int outline_size() const { return _outline_size; }
    const Color& outline_color() const { return _outline_color; }
    void set_outline(int px, const Color& color);

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;

private:
    std::string _text;
    std::shared_ptr<const Font> _font;
    std::optional<Color> _color;
    Color _outline_color{0, 0, 0, 1};
    int _font_size = 0;
    int _outline_size = 0;
    HorizontalAlignment _align = HorizontalAlignment::LEFT;
    VerticalAlignment _valign = VerticalAlignment::TOP;
    bool _wrap = false;
};

}  // namespace zk

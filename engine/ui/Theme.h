// The look of the controls: a default font and the style boxes and colours of each kind of
// control. A control uses the theme set on it or on its nearest Control parent, else the
// interface-wide default; install the default before building controls.
#pragma once

#include "engine/math/Color.h"
#include "engine/ui/StyleBox.h"

#include <memory>

namespace zk {

class Font;

struct ButtonTheme {
    StyleBox normal;
    StyleBox hover;
    StyleBox pressed;
    StyleBox disabled;
    StyleBox focus;  // drawn over the state's box while focused
    Color font_color;
    Color font_hover_color;
    Color font_pressed_color;
    Color font_disabled_color;
    int font_size = 0;  // 0: the theme's
};

struct SliderTheme {
    StyleBox groove;          // its margins' height is the groove's thickness
    StyleBox fill;            // the part left of the grabber
    StyleBox fill_highlight;  // the same while hovered, focused or dragged
    Color grabber;
    Color grabber_highlight;
    double grabber_radius = 9.0;
};

struct TextFieldTheme {
    StyleBox normal;
    StyleBox focus;
    Color font_color;
    Color placeholder_color;
    Color caret_color;
    Color selection_color;
    double caret_width = 2.0;
};

struct CheckTheme {
    StyleBox box;      // the check box's square, and the switch's track when off
    StyleBox box_on;   // the switch's track when on
    Color check_color; // the tick and the switch's knob
    double indicator_size = 22.0;  // px: the square's side, the track's height
    double separation = 10.0;      // px between indicator and caption
};

struct ScrollTheme {
    StyleBox bar;
    StyleBox grabber;
    StyleBox grabber_highlight;
    double bar_width = 8.0;
};

struct ProgressTheme {
    StyleBox background;
    StyleBox fill;
};

struct Theme {
    std::shared_ptr<const Font> font;  // null draws no text
    int font_size = 18;
    Color font_color;
    ButtonTheme button;
    StyleBox panel;
    SliderTheme slider;
    TextFieldTheme text_field;
    CheckTheme check;
    ScrollTheme scroll;
    ProgressTheme progress;

    // The engine's own plain look on the system's sans-serif font.
    static Theme stock();
    // The stock look until set_default replaces it.
    static const Theme& get_default();
    static void set_default(std::shared_ptr<const Theme> theme);
};

}  // namespace zk

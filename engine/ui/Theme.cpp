/*
 * Builds the stock look and keeps the interface-wide default theme in one shared slot. The slot
 * stays empty until it is first read or set, so a program that installs its own theme first does
 * not build the stock one here.
 */
#include "engine/ui/Theme.h"

#include "engine/text/Font.h"

namespace zk {
namespace {

// A static inside a function is created on first use, so other static initialisers can reach it in
// any order.
std::shared_ptr<const Theme>& default_slot() {
    static std::shared_ptr<const Theme> theme;
    return theme;
}

// A flat box with a border added; the width is in the same units as the radius.
StyleBox bordered(const Color& fill, const Color& border, double width, double radius, Margins margins) {
    StyleBox box = StyleBox::flat(fill, radius, margins);
    box.border_color = border;
    box.border_width = width;
    return box;
}

}  // namespace

Theme Theme::stock() {
    const Color text{0.93, 0.94, 0.96};
    const Color accent{0.36, 0.6, 1.0};
    const Margins button_margins{14, 8, 14, 8};
    Theme t;
    t.font = Font::find({"sans-serif"});
    t.font_color = text;

    // The four state boxes share margins and radius, so a change of state alters only the colour.
    t.button.normal = StyleBox::flat({0.2, 0.21, 0.25}, 4, button_margins);
    t.button.hover = StyleBox::flat({0.26, 0.27, 0.32}, 4, button_margins);
    t.button.pressed = StyleBox::flat({0.14, 0.15, 0.18}, 4, button_margins);
    t.button.disabled = StyleBox::flat({0.16, 0.16, 0.18, 0.6}, 4, button_margins);
    // The fill has zero alpha: this box is drawn over the state's box, which has to show through.
    t.button.focus = bordered({0, 0, 0, 0}, accent, 2, 4, button_margins);
    t.button.font_color = text;
    t.button.font_hover_color = {1, 1, 1};
    t.button.font_pressed_color = text;
    t.button.font_disabled_color = {0.5, 0.51, 0.55};

    t.panel = StyleBox::flat({0.1, 0.1, 0.12, 0.92}, 4, {10, 10, 10, 10});

    // The margins of 3 and 3 make the groove 6 px thick.
    t.slider.groove = StyleBox::flat({1, 1, 1, 0.12}, 3, {0, 3, 0, 3});
    t.slider.fill = StyleBox::flat(accent, 3, {0, 3, 0, 3});
    t.slider.fill_highlight = StyleBox::flat(accent.lightened(0.2), 3, {0, 3, 0, 3});
    t.slider.grabber = text;
    t.slider.grabber_highlight = {1, 1, 1};

    t.text_field.normal = bordered({0.07, 0.07, 0.08, 0.95}, {1, 1, 1, 0.22}, 1, 3, {10, 6, 10, 6});
    t.text_field.focus = bordered({0.07, 0.07, 0.08, 0.95}, accent, 1, 3, {10, 6, 10, 6});
    t.text_field.font_color = text;
    t.text_field.placeholder_color = {0.55, 0.57, 0.63};
    t.text_field.caret_color = text;
    t.text_field.selection_color = accent.with_alpha(0.4);

    t.check.box = bordered({0.1, 0.1, 0.12}, {1, 1, 1, 0.3}, 1, 3, {});
    // The radius is half the default indicator_size of 22, which rounds the track's ends fully;
    // change the two together.
    t.check.box_on = StyleBox::flat(accent, 11, {});
    t.check.check_color = text;

    t.scroll.bar = StyleBox::flat({1, 1, 1, 0.06}, 4);
    t.scroll.grabber = StyleBox::flat({1, 1, 1, 0.3}, 4);
    t.scroll.grabber_highlight = StyleBox::flat({1, 1, 1, 0.5}, 4);

    t.progress.background = StyleBox::flat({1, 1, 1, 0.12}, 3, {0, 4, 0, 4});
    t.progress.fill = StyleBox::flat(accent, 3);
    return t;
}

// The reference points into the slot and does not keep the theme alive. After set_default it is
// valid only if someone else still shares the old theme.
const Theme& Theme::get_default() {
    std::shared_ptr<const Theme>& slot = default_slot();
    if (!slot) slot = std::make_shared<const Theme>(stock());
    return *slot;
}

// Null is ignored, so the slot cannot be emptied again and get_default has a theme to return.
void Theme::set_default(std::shared_ptr<const Theme> theme) {
    if (theme) default_slot() = std::move(theme);
}

}  // namespace zk

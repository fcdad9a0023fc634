/*
 * Sets the default theme and builds styled widgets to match it. install() starts from the stock
 * theme, overrides its font, slider, check box and text field looks, and publishes the result
 * through Theme::set_default. The factories return widgets the caller owns, and they stack:
 * hud_label() starts from title(), which starts from label(). button() makes a NeonButton with its
 * click sound wired up, while style_button() restyles a button that already exists.
 */
#include "ui/UITheme.h"

#include "core/AudioManager.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Theme.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"

#include <algorithm>

namespace zk {

void UITheme::install() {
    Theme t = Theme::stock();
    t.font = body_font();
    t.font_color = TEXT;
    t.slider.groove = StyleBox::flat({1.0, 1.0, 1.0, 0.12}, 3.0, Margins{0.0, 3.0, 0.0, 3.0});
    t.slider.fill = StyleBox::flat(ACCENT, 3.0, Margins{0.0, 3.0, 0.0, 3.0});
    t.slider.fill_highlight = t.slider.fill;
    // The grabber turns orange under the pointer and with the keyboard's focus.
    t.slider.grabber = TEXT;
    t.slider.grabber_highlight = ACCENT;
    t.slider.grabber_radius = 11.0;
    // One StyleBox serves both states: it is copied into box while still dark, then its fill and
    // border are recoloured for box_on. Recolouring before the first copy would make an unchecked
    // box look checked.
    StyleBox track = StyleBox::flat(PANEL_LIGHT, 15.0);
    track.border_color = {1.0, 1.0, 1.0, 0.25};
    track.border_width = 2.0;
    track.antialiased = true;
    t.check.box = track;
    track.fill = ACCENT;
    track.border_color = ACCENT;
    t.check.box_on = track;
    t.check.check_color = TEXT;
    t.check.indicator_size = 30.0;
    t.check.separation = 16.0;
    StyleBox field = StyleBox::flat({0.05, 0.05, 0.06, 0.95}, 2.0, Margins{14.0, 0.0, 14.0, 0.0});
    field.border_color = {1.0, 1.0, 1.0, 0.25};
    field.border_width = 2.0;
    t.text_field.normal = field;
    // Focus differs from normal by the border alone; the unfocused copy is already stored.
    field.border_color = ACCENT;
    t.text_field.focus = field;
    t.text_field.font_color = TEXT;
    t.text_field.placeholder_color = TEXT_DIM;
    Theme::set_default(std::make_shared<const Theme>(t));
}

StyleBox UITheme::box(const Color& fill, double radius, const Color& border, double border_w) {
    StyleBox b = StyleBox::flat(fill, radius, Margins{22.0, 12.0, 22.0, 12.0});
    b.border_color = border;
    b.border_width = border_w;
    b.antialiased = true;
    return b;
}

std::unique_ptr<NeonButton> UITheme::button(const std::string& text, std::function<void()> on_press, bool accent,
                                            int font_size) {
    auto b = std::make_unique<NeonButton>(text);
    b->configure(accent, font_size);
    // The click is requested before on_press runs, so it does not depend on what the handler does.
    // Without an AudioManager the press is silent, and an empty on_press is skipped because
    // calling an empty std::function throws.
    b->pressed.connect(b.get(), [on_press = std::move(on_press)] {
        if (AudioManager* audio = AudioManager::instance()) audio->play_ui("click");
        if (on_press) on_press();
    });
    return b;
}

void UITheme::style_button(Button& b, bool accent, int font_size) {
    if (auto* neon = dynamic_cast<NeonButton*>(&b)) {
        neon->configure(accent, font_size);
        return;
    }
    const Color base = accent ? ACCENT : PANEL_LIGHT;
    // Edits a copy of the button's theme, so other controls that use the same theme keep their
    // look.
    auto t = std::make_shared<Theme>(b.theme());
    t->button.normal = box(base);
    t->button.hover = box(base.lightened(0.12));
    t->button.pressed = box(base.darkened(0.15));
    const Color text = accent ? Color{0.1, 0.07, 0.02} : TEXT;
    t->button.font_color = t->button.font_hover_color = t->button.font_pressed_color = text;
    t->button.font_size = font_size;
    b.set_theme(t);
    const Vec2 min = b.custom_minimum_size();
    // Raises a height below BUTTON_HEIGHT and keeps the width: 60 becomes 76, 90 stays 90.
    b.set_custom_minimum_size({min.x, std::max(min.y, BUTTON_HEIGHT)});
}

std::unique_ptr<Label> UITheme::label(const std::string& text, int size, const Color& color, HorizontalAlignment align) {
    auto l = std::make_unique<Label>(text);
    l->set_font(body_font());
    l->set_font_size(size);
    l->set_color(color);
    l->set_alignment(align);
    return l;
}

std::unique_ptr<Label> UITheme::title(const std::string& text, int size, const Color& color, HorizontalAlignment align) {
    auto l = label(text, size, color, align);
    l->set_font(heading_font());
    return l;
}

std::unique_ptr<Label> UITheme::hud_label(const std::string& text, int size, const Color& color) {
    auto l = title(text, size, color);
    l->set_outline(7, Color{0.02, 0.03, 0.07, 0.9});
    l->set_mouse_filter(Control::MouseFilter::IGNORE);
    return l;
}

std::unique_ptr<NeonPanel> UITheme::panel(const Color& fill, double /*radius*/) {
    return std::make_unique<NeonPanel>(fill);
}

void UITheme::full_rect(Control& c) { c.set_layout_preset(Control::Preset::FULL_RECT); }

std::unique_ptr<Control> UITheme::spacer(double h) {
    auto c = std::make_unique<Control>("Spacer");
    c->set_custom_minimum_size({0.0, h});
    c->set_mouse_filter(Control::MouseFilter::IGNORE);
    return c;
}

std::vector<Vec2> UITheme::chamfer(Vec2 size, double cut) {
    const double w = size.x, h = size.y;
    // The cap at 0.4 of the shorter side leaves each side at least 60% of its length: at 100 by
    // 40, a cut of 24 becomes 16.
    const double c = std::min(cut, 0.4 * std::min(w, h));
    return {{c, 0.0}, {w, 0.0}, {w, h - c}, {w - c, h}, {0.0, h}, {0.0, c}};
}

}  // namespace zk

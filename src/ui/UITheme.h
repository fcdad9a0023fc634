// The game's interface kit: palette, the two fonts, the default look of sliders and text
// fields, and the factories every screen uses for buttons, labels, titles and panels in one
// style (dark translucent panels, an orange accent, condensed italic headings, cut corners).
#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBox.h"
#include "ui/look/GameLook.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Button;
class Control;
class Font;
class NeonButton;
class NeonPanel;

// The palette and the fonts come from `GameLook`, so `UITheme::ACCENT` and
// `UITheme::heading_font()` are the ones the world objects use.
class UITheme : public GameLook {
public:
    static constexpr double BUTTON_HEIGHT = 76.0;

    UITheme() = delete;

    static void install();

    static StyleBox box(const Color& fill, double radius = 18.0, const Color& border = Color{0, 0, 0, 0},
                        double border_w = 0.0);
    static std::unique_ptr<NeonButton> button(const std::string& text, std::function<void()> on_press = nullptr,
                                              bool accent = false, int font_size = 30);
    static void style_button(Button& b, bool accent = false, int font_size = 30);
    static std::unique_ptr<Label> label(const std::string& text, int size = 26, const Color& color = TEXT,
                                        HorizontalAlignment align = HorizontalAlignment::LEFT);
    static std::unique_ptr<Label> title(const std::string& text, int size = 44, const Color& color = ACCENT,
                                        HorizontalAlignment align = HorizontalAlignment::LEFT);
    static std::unique_ptr<Label> hud_label(const std::string& text, int size = 28, const Color& color = TEXT);
    // The radius is not used: every panel has the same cut corners.
    static std::unique_ptr<NeonPanel> panel(const Color& fill = PANEL, double radius = 24.0);
    static void full_rect(Control& c);
    static std::unique_ptr<Control> spacer(double h);
    // A rectangle with its top-left and bottom-right corners cut at 45 degrees.
    static std::vector<Vec2> chamfer(Vec2 size, double cut);
};

}  // namespace zk

// The game's interface kit: palette, the two fonts, the default look of sliders and text
// fields, and the factories every screen uses for buttons, labels, titles and panels in one
// style (dark translucent panels, an orange accent, condensed italic headings, cut corners).
#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleBox.h"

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

class UITheme {
public:
    static constexpr Color BG{0.045, 0.047, 0.055};
    static constexpr Color PANEL{0.075, 0.078, 0.092, 0.84};
    static constexpr Color PANEL_LIGHT{0.125, 0.13, 0.15, 0.9};
    static constexpr Color ACCENT{1.0, 0.43, 0.09};
    static constexpr Color ACCENT_DARK{0.82, 0.28, 0.03};
    static constexpr Color CYAN{0.8, 0.84, 0.92};
    static constexpr Color GOOD{0.4, 0.92, 0.55};
    static constexpr Color BAD{1.0, 0.32, 0.36};
    static constexpr Color TEXT{0.96, 0.96, 0.98};
    static constexpr Color TEXT_DIM{0.6, 0.62, 0.69};
    static constexpr Color GOLD{1.0, 0.82, 0.25};
    static constexpr Color SILVER{0.82, 0.85, 0.9};
    static constexpr Color BRONZE{0.85, 0.55, 0.3};

    static constexpr double BUTTON_HEIGHT = 76.0;

    UITheme() = delete;

    // Made once and kept for the run; null only when the system has no font at all.
    static std::shared_ptr<const Font> heading_font();
    static std::shared_ptr<const Font> body_font();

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

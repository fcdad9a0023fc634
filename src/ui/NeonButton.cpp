/*
 * Turns pointer, focus and press signals into two animated values, a glow from 0 to 1 and a scale,
 * and paints the whole button from them. The signal handlers start tweens; the glow tween asks for
 * a redraw at each step, and draw picks colours, line strengths and the accent bar's size from the
 * current glow. Text is split into lines the same way for measuring and for drawing, so the two
 * must keep the same font sizes and spacing.
 */
#include "ui/NeonButton.h"

#include "engine/core/SceneTree.h"
#include "engine/text/Font.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace zk {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Empty text still counts as one line, so the height keeps room for a line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

struct Look {
    Color top, bottom, border, text;
};

// Disabled wins over accent, and the pressed darkening is applied last, on top of whichever look
// was chosen.
Look look_for(bool disabled, bool accent, double glow, bool pressed_now) {
    Look l;
    if (disabled) {
        l = {{0.11, 0.11, 0.125, 0.85}, {0.08, 0.08, 0.09, 0.85}, {0.4, 0.4, 0.45, 0.5}, {0.48, 0.49, 0.54}};
    } else if (accent) {
        l.top = Color{1.0, 0.56, 0.2}.lerp({1.0, 0.68, 0.3}, glow * 0.6);
        l.bottom = Color{0.96, 0.36, 0.06}.lerp({1.0, 0.45, 0.1}, glow * 0.6);
        l.border = {1.0, 0.78, 0.55};
        l.text = {0.1, 0.04, 0.0};
    } else {
        l.top = Color{0.15, 0.155, 0.18, 0.88}.lerp({0.22, 0.225, 0.26, 0.95}, glow);
        l.bottom = Color{0.08, 0.085, 0.1, 0.88}.lerp({0.12, 0.125, 0.15, 0.95}, glow);
        l.border = Color::WHITE.lerp(UITheme::ACCENT, glow);
        l.text = UITheme::TEXT;
    }
    if (pressed_now) {
        l.top = l.top.darkened(0.2);
        l.bottom = l.bottom.darkened(0.2);
    }
    return l;
}

}  // namespace

NeonButton::NeonButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    set_focus_mode(FocusMode::ALL);
    set_custom_minimum_size({0.0, UITheme::BUTTON_HEIGHT});
    mouse_entered.connect(this, [this] { _glow_to(1.0); });
    // Hover and focus share one glow, so losing one of them dims the button only if the other is
    // gone too.
    mouse_exited.connect(this, [this] { _glow_to(has_focus() ? 1.0 : 0.0); });
    focus_entered.connect(this, [this] { _glow_to(1.0); });
    focus_exited.connect(this, [this] { _glow_to(is_hovered() ? 1.0 : 0.0); });
    button_down.connect(this, [this] { _scale_to(PRESS_SCALE, PRESS_TIME); });
    button_up.connect(this, [this] { _scale_to(1.0, RELEASE_TIME); });
    // Scaling happens about the pivot, which must follow each resize for the press to shrink
    // towards the centre.
    resized.connect(this, [this] { set_pivot(size() * 0.5); });
}

void NeonButton::ready() {
    Button::ready();
    set_pivot(size() * 0.5);
}

void NeonButton::configure(bool p_accent, int p_font_px) {
    accent = p_accent;
    font_px = p_font_px;
    const Vec2 min = custom_minimum_size();
    // Keeps the width set earlier and only ever raises the height, up to the standard one.
    set_custom_minimum_size({min.x, std::max(min.y, UITheme::BUTTON_HEIGHT)});
    queue_redraw();
}

Vec2 NeonButton::content_minimum_size() const {
    const auto font = UITheme::heading_font();
    if (!font) return {};
    double widest = 0.0;
    const auto lines = split_lines(text());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines after the first are smaller: at font_px 30 they use 23 px, as 23.4 is cut. Drawing
        // uses the same sizes.
        const int px = i == 0 ? font_px : static_cast<int>(font_px * 0.78);
        widest = std::max(widest, font->string_width(lines[i], px));
    }
    // Room for the cut corners and the accent bar on both sides.
    return {widest + 48.0, font_px * 1.15 * static_cast<double>(lines.size()) + 16.0};
}

void NeonButton::_glow_to(double target) {
    // Tweens come from the tree, so outside it the glow jumps straight to its target.
    if (!is_inside_tree()) {
        _glow = target;
        queue_redraw();
        return;
    }
    // The old tween is stopped first, or both would write the glow; the new one starts from the
    // current value, so a reversal halfway doesn't jump.
    if (_glow_tween) _glow_tween->kill();
    _glow_tween = tree()->create_tween(this);
    _glow_tween->set_process_always(true);
    _glow_tween->tween_property<double>(
        [this](double v) {
            _glow = v;
            queue_redraw();
        },
        _glow, target, GLOW_TIME);
}

void NeonButton::_scale_to(double target, double seconds) {
    if (!is_inside_tree()) return;
    if (_scale_tween) _scale_tween->kill();
    _scale_tween = tree()->create_tween(this);
    _scale_tween->set_process_always(true);
    // Starts from the present scale, so a quick release continues from wherever the press got to.
    // The easing overshoots its target slightly before settling.
    _scale_tween->tween_property<double>([this](double v) { set_scale({v, v}); }, scale().x, target, seconds,
                                         Ease::BACK_OUT);
}

void NeonButton::draw() {
    const Vec2 s = size();
    if (s.x < 4.0 || s.y < 4.0) return;
    const std::vector<Vec2> outline = UITheme::chamfer(s, 14.0);
    const bool disabled = is_disabled();
    // A toggled-on button keeps the pressed look even when disabled; merely being held counts only
    // while enabled.
    const bool pressed_now = is_toggled_on() || (is_held() && !disabled);
    const double glow = disabled ? 0.0 : _glow;
    const Look l = look_for(disabled, accent, glow, pressed_now);

    std::vector<Color> colors;
    colors.reserve(outline.size());
    // One colour per corner, chosen by the half of the button it lies in.
    for (const Vec2& p : outline) colors.push_back(p.y < s.y * 0.5 ? l.top : l.bottom);
    draw_polygon(outline, colors, {.antialiased = true});

    StrokeStyle ring{.width = 8.0, .joint = LineJoint::MITER, .closed = true, .antialiased = true};
    if (!disabled) draw_polyline(outline, l.border.with_alpha(0.04 + 0.2 * glow), ring);
    ring.width = 2.0;
    // An accent button keeps a strong border at rest; the others go from 0.18 to 0.88 with the
    // glow.
    const double border_alpha = accent && !disabled ? 0.9 : 0.18 + 0.7 * glow;
    draw_polyline(outline, l.border.with_alpha(border_alpha), ring);

    if (!accent && !disabled) {
        // The bar grows from its middle: on a 60 px button it is 4 by 36 px from y = 12 at rest,
        // and 9 by 48 px from y = 6 at full glow.
        draw_rect({0.0, 0.2 * s.y - 6.0 * glow, 4.0 + 5.0 * glow, 0.6 * s.y + 12.0 * glow}, UITheme::ACCENT);
    }
    draw_line({16.0, 2.0}, {s.x - 4.0, 2.0}, Color{1.0, 1.0, 1.0, 0.14}, 1.5, true);
    if (has_focus() && !disabled) {
        ring.width = 1.2;
        draw_polyline(outline, Color{1.0, 1.0, 1.0, 0.55}, ring);
    }

    const auto font = UITheme::heading_font();
    if (!font) return;
    const auto lines = split_lines(text());
    const double line_h = font_px * 1.15;
    // Centres the block of lines, then steps down to the first baseline: 85 px high with two lines
    // at 30 px gives 8 + 26.4 = 34.4.
    double y = (s.y - line_h * static_cast<double>(lines.size())) * 0.5 + font_px * 0.88;
    if (pressed_now) y += 1.5;
    TextStyle centred{.align = HorizontalAlignment::CENTER, .width = s.x};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double baseline = y + static_cast<double>(i) * line_h * (i == 0 ? 1.0 : 0.92);
        const int px = i == 0 ? font_px : static_cast<int>(font_px * 0.78);
        const Color c = i == 0 ? l.text : l.text.with_alpha(l.text.a * 0.78);
        draw_string(*font, {0.0, baseline}, lines[i], px, c, centred);
    }
}

}  // namespace zk

/*
 * Paints a background rectangle with a second one over it, whose width follows the stored
 * fraction. Setting a new fraction only stores it and asks for a redraw; the clamping waits until
 * drawing.
 */
#include "ui/FillBar.h"

#include "engine/math/MathUtil.h"

namespace zk {

FillBar::FillBar(const Color& p_back, const Color& p_fill, Vec2 minimum, std::string name)
    : Control(std::move(name)), back(p_back), fill(p_fill) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(minimum);
}

void FillBar::set_fraction(double fraction) {
    // An unchanged value costs no redraw, so callers may set it every frame.
    if (fraction == _fraction) return;
    _fraction = fraction;
    queue_redraw();
}

void FillBar::draw() {
    const Vec2 s = size();
    draw_rect({{}, s}, back);
    const double k = clampd(_fraction, 0.0, 1.0);
    // At 200 px wide, 0.25 fills 50 px.
    if (k > 0.0) draw_rect({0.0, 0.0, s.x * k, s.y}, fill);
}

}  // namespace zk

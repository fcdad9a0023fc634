/*
 * Draws three nested discs and a bolt, all sized from the radius that the control allows.
 */
#include "ui/CoinIcon.h"

#include <algorithm>
#include <array>

namespace zk {

CoinIcon::CoinIcon(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

double CoinIcon::radius() const { return std::min(size().x, size().y) * 0.5 - 1.0; }

void CoinIcon::draw() {
    const Vec2 c = size() * 0.5;
    const double r = radius();
    // A side of 2 px or less leaves no radius, so nothing is drawn.
    if (r <= 0.0) return;
    draw_circle(c, r, Color{0.55, 0.36, 0.04}, true);
    draw_circle(c, std::max(0.0, r - 1.5), Color{0.86, 0.6, 0.08}, true);
    draw_circle(c, std::max(0.0, r - 4.0), Color{1.0, 0.82, 0.18}, true);
    // The bolt's points are laid out for a radius of 14, a 30 px control; radius 7 halves them.
    const double k = r / 14.0;
    const std::array<Vec2, 6> bolt = {c + Vec2{2, -9} * k,   c + Vec2{-5, 1} * k, c + Vec2{-0.5, 1} * k,
                                      c + Vec2{-2, 9} * k,   c + Vec2{5, -2} * k, c + Vec2{0.5, -2} * k};
    draw_polygon(bolt, Color{0.72, 0.46, 0.04}, {.antialiased = true});
}

}  // namespace zk

/*
 * Paints the badge from the stored place at each draw, scaled to the control's current size, so a
 * new place needs only a redraw.
 */
#include "ui/PlaceBadge.h"

#include "engine/text/Font.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <string>

namespace zk {
namespace {

constexpr double INNER_RADIUS = 0.82;  // of the outer disc's
constexpr double INNER_DARKENING = 0.25;
constexpr double DIGIT_SIZE = 0.5;     // of the badge's side
// The text is placed by its baseline. At the default side of 34 the font is 17 px, so the baseline
// lies 17 * 0.36 = 6.12 px below the centre.
constexpr double DIGIT_RAISE = 0.36;   // of the font size: puts the digits' middle on the centre

}  // namespace

PlaceBadge::PlaceBadge(int place, std::string name) : Control(std::move(name)), _place(place) {
    set_custom_minimum_size({SIZE, SIZE});
    set_mouse_filter(MouseFilter::IGNORE);
}

void PlaceBadge::set_place(int place) {
    _place = place;
    queue_redraw();
}

Color PlaceBadge::color_for(int place) {
    switch (place) {
        case 1: return UITheme::GOLD;
        case 2: return UITheme::SILVER;
        case 3: return UITheme::BRONZE;
        default: return UITheme::TEXT_DIM;
    }
}

void PlaceBadge::draw() {
    const Vec2 s = size();
    const double side = std::min(s.x, s.y);
    // Leaves one pixel free around the disc for its smoothed edge; a side of 2 px or less leaves
    // no radius and nothing is drawn.
    const double r = side * 0.5 - 1.0;
    if (r <= 0.0) return;
    const Vec2 c = s * 0.5;
    const Color color = color_for(_place);
    draw_circle(c, r, color, true);
    draw_circle(c, r * INNER_RADIUS, color.darkened(INNER_DARKENING), true);
    const auto font = UITheme::heading_font();
    if (!font) return;
    const int px = std::max(1, static_cast<int>(side * DIGIT_SIZE));
    draw_string(*font, {0.0, c.y + px * DIGIT_RAISE}, std::to_string(_place), px, Color::WHITE,
                {.align = HorizontalAlignment::CENTER, .width = s.x});
}

}  // namespace zk

/*
 * Paints the title and, when a vehicle is set, the hero scene after it, from the view's size and
 * one running clock. hero_base, hero_scale and ground_y work out the layout from that size, so
 * bike, ground and speed lines move together when the view changes, while the title keeps its
 * fixed place and size in pixels. process moves the clock only while the view is visible.
 */
#include "ui/menus/HomeDecor.h"

#include "engine/math/MathUtil.h"
#include "engine/text/Font.h"
#include "ui/UITheme.h"
#include "ui/menus/BikePreview.h"
#include "vehicles/BikeArt.h"
#include "vehicles/VehicleStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace zk {
namespace {

constexpr Vec2 REF_VIEW{1280.0, 720.0};
constexpr Vec2 HERO_AT{0.7, 0.56};  // shares of the view
constexpr int TITLE_OUTLINE = 14;
constexpr Color TITLE_FILL{0.97, 0.97, 0.98};
constexpr Color TITLE_EDGE{0.03, 0.03, 0.04, 0.9};
constexpr std::size_t WHITE_LETTERS = 4;  // the rest of the title reads in the accent colour
constexpr double UNDERLINE_GAP = 14.0;      // px under the baseline
constexpr double UNDERLINE_H = 7.0;
constexpr double UNDERLINE_SLANT = 6.0;     // px the bottom edge starts left of the top one
constexpr int SPEED_LINES = 7;
constexpr double BOB_RATE = 2.2;  // rad/s
constexpr double BOB_PX = 2.0;
constexpr double WHEEL_SPIN = 3.2;  // rad/s

}  // namespace

HomeDecor::HomeDecor() : Control("HomeDecor") {
    set_mouse_filter(MouseFilter::IGNORE);
    UITheme::full_rect(*this);
}

// The smaller ratio wins, so the hero fits both ways: 1920 x 1080 gives 1.5, while 1600 x 720
// stays at 1.
double HomeDecor::screen_scale() const { return std::min(size().x / REF_VIEW.x, size().y / REF_VIEW.y); }

Vec2 HomeDecor::hero_base() const { return {HERO_AT.x * size().x, HERO_AT.y * size().y}; }

double HomeDecor::ground_y() const {
    if (!vehicle) return size().y;
    const VehicleStats stats = VehicleStats::from_data(*vehicle);
    // The drop to the wheel centres plus the wheel radius reaches the bottom of the tyres. The bob
    // is left out, so the ground keeps still while the bike moves.
    return hero_base().y + (BikePreview::rest_drop(stats) + stats.wheel_radius) * hero_scale();
}

void HomeDecor::process(double delta) {
    if (!is_visible_in_tree()) return;
    _t += delta;
    queue_redraw();
}

void HomeDecor::draw() {
    _draw_title();
    if (vehicle) _draw_hero();
}

void HomeDecor::_draw_title() {
    const auto font = UITheme::heading_font();
    if (!font) return;
    const std::string_view title = GAME_TITLE;
    TextStyle edge;
    edge.outline_size = TITLE_OUTLINE;
    edge.outline_color = TITLE_EDGE;
    // The whole title goes first, in the light fill with its outline. The letters from the fifth
    // on are then painted over in the accent colour, shifted by the measured width of "ZOVA"; this
    // second pass has no outline that could cover the first letters.
    draw_string(*font, TITLE_AT, title, TITLE_PX, TITLE_FILL, edge);
    const double lead = font->string_width(title.substr(0, WHITE_LETTERS), TITLE_PX);
    draw_string(*font, TITLE_AT + Vec2{lead, 0.0}, title.substr(WHITE_LETTERS), TITLE_PX, UITheme::ACCENT);

    const double half = font->string_width(title, TITLE_PX) * 0.5;
    const double top = TITLE_AT.y + UNDERLINE_GAP;
    const double x = TITLE_AT.x;
    const std::array<Vec2, 4> bar = {Vec2{x, top}, Vec2{x + half, top}, Vec2{x + half - 12.0, top + UNDERLINE_H},
                                     Vec2{x - UNDERLINE_SLANT, top + UNDERLINE_H}};
    draw_polygon(bar, UITheme::ACCENT, {.antialiased = true});
    draw_string(*font, TAGLINE_AT, TAGLINE, TAGLINE_PX, UITheme::TEXT_DIM);
}

void HomeDecor::_draw_hero() {
    const Vec2 sz = size();
    const double s = screen_scale();
    const Vec2 b = hero_base();
    const double yg = ground_y();
    // Ground at or below the bottom edge leaves no height for the band, which would otherwise turn
    // upside down.
    if (yg < sz.y) {
        const std::array<Vec2, 4> band = {Vec2{0.0, yg}, Vec2{sz.x, yg}, Vec2{sz.x, sz.y}, Vec2{0.0, sz.y}};
        const Color top{0.36, 0.17, 0.11, 0.97};
        const Color bottom{0.1, 0.05, 0.04, 0.97};
        const std::array<Color, 4> shades = {top, top, bottom, bottom};
        draw_polygon(band, shades);
        draw_rect(Rect2({0.0, yg}, {sz.x, 4.0}), Color{0.8, 0.42, 0.24, 0.9});
        draw_rect(Rect2({0.0, yg + 4.0}, {sz.x, 6.0}), Color{0.0, 0.0, 0.0, 0.25});
    }
    draw_line({b.x - 380.0 * s, yg}, {b.x + 320.0 * s, yg}, Color{1.0, 1.0, 1.0, 0.5}, 2.0);
    draw_line({b.x - 380.0 * s, yg + 5.0}, {b.x + 320.0 * s, yg + 5.0}, UITheme::ACCENT.with_alpha(0.25), 6.0);
    for (int i = 0; i < SPEED_LINES; ++i) {
        // p runs from 0 up to 1 and starts over, 0.9 times a second for the first line and 1.68
        // times for the seventh. Meanwhile the line moves left by 280 × s and fades to nothing, so
        // its jump back is not seen.
        const double p = frac(_t * (0.9 + 0.13 * i) + 0.37 * i);
        const double y = b.y - 70.0 * s + 26.0 * s * i;
        const double x1 = b.x - 150.0 * s - 280.0 * s * p;
        draw_line({x1, y}, {x1 - (50.0 + 12.0 * i) * s, y}, Color{1.0, 1.0, 1.0, 0.18 * (1.0 - p)}, 2.0, true);
    }
    const double bob = BOB_PX * std::sin(BOB_RATE * _t);
    BikeArt::draw_static(*this, *vehicle, b + Vec2{0.0, bob}, hero_scale(), WHEEL_SPIN * _t, true);
}

}  // namespace zk

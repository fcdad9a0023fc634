/*
 * Draws the speedometer from a single stored speed. set_kmh stores it and asks for a redraw; draw
 * then takes the geometry from the control's current size and the length of the fill from ratio,
 * which is capped at full scale. The number is made from the uncapped speed, so at 200 km/h the
 * dial is full and the text reads 200.
 */
#include "ui/SpeedGauge.h"

#include "engine/math/MathUtil.h"
#include "engine/text/Font.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

// The dial runs over the top from 190° to 350° (y down).
constexpr double ARC_START = 190.0 * PI / 180.0;
constexpr double ARC_SPAN = 160.0 * PI / 180.0;
// Points, not segments: 40 points make 39 steps, which is why draw divides by ARC_POINTS - 1 to
// end exactly at 350°.
constexpr int ARC_POINTS = 40;
constexpr int FILL_SEGMENTS_FULL = 36;
constexpr double FILL_MIN_RATIO = 0.01;
// Nine ticks leave eight gaps of 20° each, with a tick at both ends of the dial.
constexpr int TICKS = 9;
constexpr double CENTRE_LIFT = 12.0;  // px from the bottom edge
constexpr double RADIUS_SHARE = 0.44;  // of the width
constexpr double RADIUS_HEADROOM = 22.0;  // px kept above the dial

constexpr double BAND_WIDTH = 20.0;
constexpr double RING_WIDTH = 2.0;
constexpr double FILL_WIDTH = 14.0;
constexpr double TICK_FROM = 12.0;  // px beyond the radius
constexpr double TICK_TO = 19.0;
constexpr double TICK_WIDTH = 2.0;
// The fill is white up to 30 % of full scale and full accent from 80 %.
constexpr double WARM_FROM = 0.3;
constexpr double WARM_SPAN = 0.5;

constexpr int VALUE_PX = 52;
constexpr int UNIT_PX = 16;
constexpr double VALUE_BASELINE = -12.0;  // from the centre
constexpr double UNIT_BASELINE = 8.0;
constexpr int VALUE_OUTLINE = 8;

constexpr Color VALUE_BAND{0.05, 0.05, 0.06, 0.7};
constexpr Color VALUE_OUTLINE_COLOR{0.03, 0.03, 0.04, 0.9};

Vec2 on_arc(Vec2 c, double r, double angle) { return c + Vec2::from_angle(angle) * r; }

}  // namespace

SpeedGauge::SpeedGauge(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(SIZE);
}

void SpeedGauge::set_kmh(double kmh) {
    if (kmh == _kmh) return;
    _kmh = kmh;
    queue_redraw();
}

double SpeedGauge::ratio() const { return clampd(_kmh / MAX_KMH, 0.0, 1.0); }

Vec2 SpeedGauge::centre() const { return {size().x * 0.5, size().y - CENTRE_LIFT}; }

// The tighter of width and height decides. At 250 x 138 px that is min(110, 116) = 110; a control
// too low for the headroom gets 0, and draw then leaves out the dial.
double SpeedGauge::radius() const {
    return std::max(0.0, std::min(RADIUS_SHARE * size().x, size().y - RADIUS_HEADROOM));
}

// The segments grow with the fill so that its curve stays smooth: 85 km/h is ratio 0.5 and gives
// 18. At 5 km/h the product is about 1.06, cut to 1 and raised to 2; at 1 km/h nothing is drawn.
int SpeedGauge::fill_segments() const {
    const double k = ratio();
    return k > FILL_MIN_RATIO ? std::max(2, static_cast<int>(k * FILL_SEGMENTS_FULL)) : 0;
}

std::string SpeedGauge::value_text() const {
    // Infinity and NaN are replaced by 0 first, because converting them to an integer is
    // undefined. 99.9 reads "99".
    return std::to_string(static_cast<long long>(is_finite(_kmh) ? std::trunc(_kmh) : 0.0));
}

void SpeedGauge::draw() {
    const Vec2 c = centre();
    const double r = radius();
    if (r > 0.0) {
        std::vector<Vec2> arc;
        arc.reserve(ARC_POINTS);
        for (int i = 0; i < ARC_POINTS; ++i) {
            arc.push_back(on_arc(c, r, ARC_START + ARC_SPAN * i / (ARC_POINTS - 1)));
        }
        draw_polyline(arc, VALUE_BAND, {.width = BAND_WIDTH, .antialiased = true});
        draw_polyline(arc, UITheme::CYAN.with_alpha(0.25), {.width = RING_WIDTH, .antialiased = true});

        if (const int n = fill_segments(); n > 0) {
            const double k = ratio();
            std::vector<Vec2> fill;
            std::vector<Color> colors;
            fill.reserve(static_cast<std::size_t>(n) + 1);
            colors.reserve(fill.capacity());
            for (int i = 0; i <= n; ++i) {
                // Spreads the points over the true ratio, so the line ends at the exact speed
                // although n was rounded down. At half scale the last point has f = 0.5, which is
                // 40 % of the way from white to the accent.
                const double f = k * i / n;
                fill.push_back(on_arc(c, r, ARC_START + ARC_SPAN * f));
                colors.push_back(Color::WHITE.lerp(UITheme::ACCENT, clampd((f - WARM_FROM) / WARM_SPAN, 0.0, 1.0)));
            }
            draw_polyline(fill, colors, {.width = FILL_WIDTH, .antialiased = true});
        }

        for (int i = 0; i < TICKS; ++i) {
            const double a = ARC_START + ARC_SPAN * i / (TICKS - 1);
            draw_line(on_arc(c, r + TICK_FROM, a), on_arc(c, r + TICK_TO, a), Color::WHITE.with_alpha(0.5), TICK_WIDTH, true);
        }
    }

    const auto font = UITheme::heading_font();
    // Without a font the dial is still there, only the texts are left out.
    if (!font) return;
    const TextStyle value{.align = HorizontalAlignment::CENTER, .width = size().x, .outline_size = VALUE_OUTLINE,
                          .outline_color = VALUE_OUTLINE_COLOR};
    draw_string(*font, {0.0, c.y + VALUE_BASELINE}, value_text(), VALUE_PX, UITheme::TEXT, value);
    const TextStyle unit{.align = HorizontalAlignment::CENTER, .width = size().x};
    draw_string(*font, {0.0, c.y + UNIT_BASELINE}, "KM/H", UNIT_PX, UITheme::TEXT_DIM, unit);
}

}  // namespace zk

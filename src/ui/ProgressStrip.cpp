/*
 * Keeps a smoothed copy of the local progress and paints the whole strip from it in one pass.
 * advance moves that copy and asks for the redraw, while draw takes its geometry from the small
 * functions above it, which depend only on the control's size and the smoothed value. Later shapes
 * cover earlier ones, so the order of the steps in draw is the stacking order.
 */
#include "ui/ProgressStrip.h"

#include "engine/math/MathUtil.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zk {
namespace {

constexpr int PILL_END_POINTS = 10;  // per semicircular end
constexpr double BACK_GROW = 3.0;
constexpr double HIGHLIGHT_INSET = 4.0;
constexpr double DIAMOND = 3.4;  // half-diagonal
constexpr double DIAMOND_LIFT = 7.0;
constexpr double POLE_TOP = 16.0;  // px above the centre line
constexpr double POLE_FOOT = 4.0;  // px below it
constexpr double POLE_WIDTH = 2.0;
constexpr double CHEQUER = 4.0;
constexpr int CHEQUER_COLUMNS = 3;
constexpr int CHEQUER_ROWS = 2;
constexpr double RIDER_RIM = 6.0;  // radii of another rider's dot
constexpr double RIDER_DOT_R = 4.0;
constexpr double MARKER_HALO = 13.0;  // radii of the local rider's marker
constexpr double MARKER_RING = 10.0;
constexpr double MARKER_CORE = 7.0;

constexpr Color STRIP_SHADE{0.05, 0.05, 0.06};
constexpr Color CHEQUER_DARK{0.08, 0.08, 0.1};
constexpr Color RIDER_DOT{0.75, 0.78, 0.85};

// A rectangle with semicircular ends whose diameter is its height; a piece shorter than its
// height is a disc.
std::vector<Vec2> pill(double left, double top, double length, double height) {
    // With left 0, length 100 and height 8 the radius is 4 and the ends are centred at x = 4 and x
    // = 96.
    const double r = height * 0.5;
    const double cy = top + r;
    const double x0 = left + r;
    const double x1 = std::max(x0, left + length - r);
    std::vector<Vec2> out;
    out.reserve(2 * PILL_END_POINTS);
    // The right end runs from top to bottom and the left end below from bottom to top, so the
    // points go once around the outline and the straight sides arise between the two arcs.
    for (int i = 0; i < PILL_END_POINTS; ++i) {
        const double a = -PI * 0.5 + PI * i / (PILL_END_POINTS - 1);
        out.push_back(Vec2{x1, cy} + Vec2::from_angle(a) * r);
    }
    for (int i = 0; i < PILL_END_POINTS; ++i) {
        const double a = PI * 0.5 + PI * i / (PILL_END_POINTS - 1);
        out.push_back(Vec2{x0, cy} + Vec2::from_angle(a) * r);
    }
    return out;
}

}  // namespace

ProgressStrip::ProgressStrip(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({0.0, HEIGHT});
}

void ProgressStrip::set_checkpoints(int /*count*/, std::vector<double> fractions) {
    _checkpoints = std::move(fractions);
    queue_redraw();
}

void ProgressStrip::advance(double delta) {
    // Exponential approach: the step depends on the elapsed time and not on the frame rate, and it
    // never overshoots. With a rate of 10, a delta of 0.1 s covers 1 - e^-1, about 63 %, of the
    // remaining gap.
    _shown += (local_progress - _shown) * (1.0 - std::exp(-FOLLOW_RATE * delta));
    queue_redraw();
}

double ProgressStrip::span() const { return std::min(size().x, MAX_WIDTH); }

// In a control 800 px wide the span is 560, so the bar starts at 120 + 18 = 138 and is 524 long;
// at 300 px it starts at 18 and is 264 long.
double ProgressStrip::bar_left() const { return (size().x - span()) * 0.5 + INSET; }

double ProgressStrip::bar_length() const { return std::max(0.0, span() - 2.0 * INSET); }

// On a bar of 524 px a progress of 0.5 gives 262, while 0.01 would give 5.24 and is raised to 8.
double ProgressStrip::fill_length() const { return std::max(bar_length() * clampd(_shown, 0.0, 1.0), MIN_FILL); }

void ProgressStrip::draw() {
    const double w = bar_length();
    if (w <= 0.0) return;
    const double left = bar_left();
    const double cy = size().y * 0.5;
    const double top = cy - BAR_HEIGHT * 0.5;
    const PolygonStyle smooth{.antialiased = true};
    const auto x_at = [&](double f) { return left + w * f; };

    draw_polygon(pill(left - BACK_GROW, top - BACK_GROW, w + 2.0 * BACK_GROW, BAR_HEIGHT + 2.0 * BACK_GROW),
                 STRIP_SHADE.with_alpha(0.8), smooth);
    draw_polygon(pill(left, top, w, BAR_HEIGHT), Color::WHITE.with_alpha(0.12), smooth);

    const double fill = fill_length();
    draw_polygon(pill(left, top, fill, BAR_HEIGHT), UITheme::ACCENT, smooth);
    // At the minimum fill of 8 px the two insets use up the whole length, so the highlight is left
    // out.
    if (fill > 2.0 * HIGHLIGHT_INSET) {
        draw_rect(Rect2(left + HIGHLIGHT_INSET, top + 1.0, fill - 2.0 * HIGHLIGHT_INSET, 2.0), Color::WHITE.with_alpha(0.35));
    }

    for (const double f : _checkpoints) {
        const Vec2 c{x_at(f), cy - DIAMOND_LIFT};
        const std::array<Vec2, 4> diamond = {c + Vec2{0, -DIAMOND}, c + Vec2{DIAMOND, 0}, c + Vec2{0, DIAMOND},
                                             c + Vec2{-DIAMOND, 0}};
        // Compared with the smoothed progress, so a diamond lights up along with the visible fill
        // and not ahead of it.
        draw_polygon(diamond, _shown >= f ? UITheme::ACCENT : Color::WHITE.with_alpha(0.55), smooth);
    }

    const double flag_x = x_at(1.0);
    draw_rect(Rect2(flag_x - POLE_WIDTH * 0.5, cy - POLE_TOP, POLE_WIDTH, POLE_TOP + POLE_FOOT), Color::WHITE);
    // The cloth starts 2 px right of the bar's end and is 12 px wide, so it stays within the 18 px
    // inset.
    const double cloth_x = flag_x + POLE_WIDTH * 0.5 + 1.0;
    for (int row = 0; row < CHEQUER_ROWS; ++row) {
        for (int col = 0; col < CHEQUER_COLUMNS; ++col) {
            draw_rect(Rect2(cloth_x + col * CHEQUER, cy - POLE_TOP + row * CHEQUER, CHEQUER, CHEQUER),
                      (row + col) % 2 == 0 ? Color::WHITE : CHEQUER_DARK);
        }
    }

    // These fractions are drawn as given, without smoothing or clamping, and before the local
    // marker, which therefore stays on top where riders meet.
    for (const double f : remote_progress) {
        const Vec2 c{x_at(f), cy};
        draw_circle(c, RIDER_RIM, STRIP_SHADE.with_alpha(0.9), true);
        draw_circle(c, RIDER_DOT_R, RIDER_DOT, true);
    }

    // The marker sits on the end of the fill, so at the start it stands 8 px inside the bar.
    const Vec2 me{left + fill, cy};
    draw_circle(me, MARKER_HALO, UITheme::ACCENT.with_alpha(0.25), true);
    draw_circle(me, MARKER_RING, Color::WHITE, true);
    draw_circle(me, MARKER_CORE, UITheme::ACCENT, true);
    // A small bike-ish trapezoid in the middle.
    const std::array<Vec2, 4> bike = {me + Vec2{-2.5, -2}, me + Vec2{3, -2}, me + Vec2{5, 1}, me + Vec2{-4.5, 1}};
    draw_polygon(bike, Color::WHITE, smooth);
}

}  // namespace zk

/*
 * Paints an underwater picture from back to front: a darkening veil, light shafts, fish schools, a
 * turtle, a manta, plankton and bubbles. Each position is worked out afresh from the time t, the
 * surface size and fixed multipliers of the loop index, so nothing is stored between frames and
 * the same input gives the same picture. Most parts also shift against camera.x by their own
 * factor, from 0.01 for the shafts to 0.14 for the bubble columns; the turtle and the manta ignore
 * the camera.
 */
#include "race/backdrop/UnderwaterScene.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/Shape.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

constexpr double VEIL_TOP = 0.35;  // share of the height
constexpr Color VEIL_TOP_COLOR{0.0, 0.2, 0.28, 0.0};
constexpr Color VEIL_BOTTOM_COLOR{0.0, 0.15, 0.22, 0.5};

constexpr int SHAFTS = 6;
constexpr double SHAFT_DEPTH = 0.85;  // share of the height the shafts reach down to
constexpr Color SHAFT{0.8, 1.0, 1.0, 0.15};

constexpr std::array<Color, 4> SCHOOL_COLORS = {
    {{0.95, 0.8, 0.3, 0.55}, {0.5, 0.85, 0.9, 0.55}, {0.95, 0.5, 0.4, 0.55}, {0.7, 0.8, 1.0, 0.55}}};
constexpr double SCHOOL_WRAP = 300.0;  // px outside either edge
constexpr Color FISH_EYE{0.05, 0.1, 0.12};
constexpr double FISH_TAIL_DARKEN = 0.15;
constexpr int FISH_POINTS = 10;

constexpr Color SHELL{0.25, 0.4, 0.3, 0.7};
constexpr Color SKIN{0.45, 0.6, 0.4, 0.7};
constexpr Color TURTLE_EYE{0.05, 0.08, 0.08, 0.8};
constexpr Color SHELL_PLATE{0.1, 0.2, 0.15, 0.5};
constexpr int SHELL_POINTS = 14;

constexpr Color MANTA{0.2, 0.3, 0.42, 0.62};

constexpr int PLANKTON = 55;
constexpr Color PLANKTON_COLOR{0.9, 1.0, 1.0};

constexpr int BUBBLE_COLUMNS = 5;
constexpr int COLUMN_BUBBLES = 9;
constexpr int LOOSE_BUBBLES = 12;
constexpr Color BUBBLE_FILL{0.8, 1.0, 1.0};
constexpr Color BUBBLE_RIM{0.9, 1.0, 1.0};

// n points on an ellipse of half-axes rx, ry (units of s) around p.
template <std::size_t N>
std::array<Vec2, N> ellipse(Vec2 p, double s, double rx, double ry) {
    std::array<Vec2, N> points{};
    for (std::size_t k = 0; k < N; ++k) {
        // Dividing by N stops one step short of a full turn, so the first point is not repeated:
        // 10 points lie 36 degrees apart.
        const double a = TAU * static_cast<double>(k) / N;
        points[k] = Shape::at(p, s, rx * std::cos(a), ry * std::sin(a));
    }
    return points;
}

}  // namespace

void UnderwaterScene::paint(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    _veil(surface, size);
    _shafts(surface, size, camera, t);
    _schools(surface, size, camera, t);
    const double tu = frac(0.016 * t + 0.2);
    turtle(surface, {size.x * (1.1 - 1.3 * tu), 0.3 * size.y + 14.0 * std::sin(0.5 * t)}, 34.0, t);
    // One crossing takes 1 / 0.011, about 91 units of t. The jump from 1.2 widths back to -0.2
    // stays unseen on surfaces wider than about 620 px, since the tail trails 2.3 * 54 = 124 px
    // behind the centre.
    const double mu = frac(0.011 * t + 0.65);
    manta(surface, {size.x * (-0.2 + 1.4 * mu), 0.5 * size.y + 22.0 * std::sin(0.35 * t)}, 54.0, t);
    _plankton(surface, size, camera, t);
    _bubbles(surface, size, camera, t);
}

void UnderwaterScene::_veil(CanvasItem& surface, Vec2 size) {
    // On a surface 720 px high the veil starts at row 252 with alpha 0, so it shows no edge there,
    // and reaches 0.5 at the bottom.
    const double top = VEIL_TOP * size.y;
    const std::array<Vec2, 4> quad = {Vec2{0, top}, Vec2{size.x, top}, Vec2{size.x, size.y}, Vec2{0, size.y}};
    const std::array<Color, 4> colors = {VEIL_TOP_COLOR, VEIL_TOP_COLOR, VEIL_BOTTOM_COLOR, VEIL_BOTTOM_COLOR};
    surface.draw_polygon(quad, colors);
}

void UnderwaterScene::_shafts(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    const double bottom = SHAFT_DEPTH * size.y;
    const Color fade = SHAFT.with_alpha(0.0);
    const std::array<Color, 4> colors = {SHAFT, SHAFT, fade, fade};
    for (int i = 0; i < SHAFTS; ++i) {
        const double x0 = size.x * (0.05 + 0.18 * i) + 60.0 * std::sin(0.25 * t + 1.9 * i) - 0.01 * camera.x;
        const double w = 50.0 + 40.0 * frac(0.37 * i);
        const double lean = 160.0 + 40.0 * std::sin(0.2 * t + i);
        // The foot is 130 px wider than the head and shifted by lean, so each shaft slants and
        // spreads as it fades out.
        const std::array<Vec2, 4> quad = {Vec2{x0, 0}, Vec2{x0 + w, 0}, Vec2{x0 + w + lean + 90.0, bottom},
                                          Vec2{x0 + lean - 40.0, bottom}};
        surface.draw_polygon(quad, colors);
    }
}

void UnderwaterScene::_schools(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    // Higher s means larger, faster fish that shift more with the camera. The count must not
    // exceed the size of SCHOOL_COLORS, which s indexes.
    for (int s = 0; s < 4; ++s) {
        const double d = s % 2 == 0 ? 1.0 : -1.0;
        // The lead fish runs from -300 to size.x + 300 and then wraps. The longest school (s = 3,
        // k = 14) trails 17 * 14 + 6 * 3 = 256 px behind it, plus 16 px of tail, so the jump
        // happens off screen. More fish or wider gaps need a larger SCHOOL_WRAP.
        const double lead = posmod(517.0 * s + t * d * (24.0 + 9.0 * s) - camera.x * (0.03 + 0.015 * s),
                                   size.x + 2.0 * SCHOOL_WRAP) - SCHOOL_WRAP;
        const double base = size.y * (0.16 + 0.17 * s) + 18.0 * std::sin(0.4 * t + s);
        for (int k = 0; k < 9 + 2 * s; ++k) {
            const Vec2 p{lead - d * (17.0 * k + 6.0 * posmod(7.0 * k, 5.0)),
                         base + 22.0 * std::sin(2.3 * k + 0.8 * t) + posmod(13.0 * k, 30.0) - 15.0};
            fish(surface, p, 6.0 + 1.6 * s, d, 7.0 * t + k, SCHOOL_COLORS[s]);
        }
    }
}

void UnderwaterScene::fish(CanvasItem& surface, Vec2 p, double s, double d, double tail_phase, const Color& c) {
    // Only the tail's outer corners swing. Every x offset is multiplied by d, so -1 mirrors the
    // fish to face left.
    const double g = 0.35 * std::sin(tail_phase);
    surface.draw_polygon(ellipse<FISH_POINTS>(p, s, 1.0, 0.45), c);
    Shape::triangle(surface, Shape::at(p, s, -0.8 * d, 0.0), Shape::at(p, s, -1.5 * d, -0.5 + g), Shape::at(p, s, -1.5 * d, 0.5 + g),
             c.darkened(FISH_TAIL_DARKEN));
    // The floor keeps the eye visible on small fish: at s = 6 the radius would be 0.6 px and
    // becomes 0.8.
    surface.draw_circle(Shape::at(p, s, 0.55 * d, -0.1), std::max(0.1 * s, 0.8), FISH_EYE.with_alpha(c.a));
}

void UnderwaterScene::turtle(CanvasItem& surface, Vec2 p, double s, double t) {
    const double paddle = 0.35 * std::sin(1.4 * t);
    // Both flippers are drawn before the shell so that their roots lie beneath it. The paddle term
    // enters with opposite signs, so the tips move outward and inward together.
    Shape::triangle(surface, Shape::at(p, s, -0.5, -0.45), Shape::at(p, s, -0.1, -0.55), Shape::at(p, s, -1.0, -0.9 + paddle), SKIN);
    Shape::triangle(surface, Shape::at(p, s, 0.25, 0.5), Shape::at(p, s, 0.65, 0.4), Shape::at(p, s, 0.9, 0.9 - paddle), SKIN);
    surface.draw_polygon(ellipse<SHELL_POINTS>(p, s, 1.1, 0.7), SHELL);
    surface.draw_circle(Shape::at(p, s, 1.25, -0.15), 0.28 * s, SKIN);
    surface.draw_circle(Shape::at(p, s, 1.33, -0.2), 1.6, TURTLE_EYE);
    Shape::triangle(surface, Shape::at(p, s, -1.0, -0.12), Shape::at(p, s, -1.5, 0.0), Shape::at(p, s, -1.0, 0.12), SKIN);
    for (const double x : {-0.6, -0.05, 0.5}) surface.draw_line(Shape::at(p, s, x, -0.5), Shape::at(p, s, x, 0.5), SHELL_PLATE, 1.5);
}

void UnderwaterScene::manta(CanvasItem& surface, Vec2 p, double s, double t) {
    const double beat = 0.4 * std::sin(1.1 * t);
    const Vec2 tail_root = Shape::at(p, s, -1.4, 0.05);
    // The points follow the outline in order from the nose; swapping any would make it cross
    // itself. The wing tips lie 0.5 to 1.3 s from the axis as they beat.
    const std::array<Vec2, 8> body = {Shape::at(p, s, 1.0, 0.0),          Shape::at(p, s, 0.3, -0.25), Shape::at(p, s, -0.1, -0.9 + beat),
                                      Shape::at(p, s, -0.5, -0.2),        tail_root,            Shape::at(p, s, -0.5, 0.25),
                                      Shape::at(p, s, -0.1, 0.9 - beat), Shape::at(p, s, 0.3, 0.25)};
    surface.draw_polygon(body, MANTA);
    surface.draw_line(tail_root, Shape::at(p, s, -2.3, 0.15) + Vec2{0.0, 6.0 * std::sin(2.0 * t)}, MANTA, 3.0);
}

void UnderwaterScene::_plankton(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    for (int i = 0; i < PLANKTON; ++i) {
        // The remainders of i give neighbouring specks different speeds, 5 to 11 px sideways and 3
        // to 7 px upward per unit of t.
        const Vec2 p{posmod(97.0 * i + t * (5.0 + posmod(i, 7.0)) - 0.06 * camera.x, size.x),
                     posmod(61.0 * i - t * (3.0 + posmod(i, 5.0)) + 8.0 * std::sin(0.6 * t + i), size.y)};
        surface.draw_circle(p, 1.2 + 0.5 * posmod(i, 3.0), PLANKTON_COLOR.with_alpha(0.18 + 0.12 * std::sin(t + i)));
    }
}

UnderwaterScene::BubbleState UnderwaterScene::column_bubble(int v, int k, double t, double h) {
    // 9 * v + k numbers the bubbles across all columns, so the 9 has to match COLUMN_BUBBLES. The
    // rate stays within 0.16 and 0.30: v = 0, k = 2 gives 0.16 + (0.142 mod 0.14) = 0.162.
    const double rate = 0.16 + posmod(0.071 * (9 * v + k), 0.14);
    BubbleState b;
    b.u = frac(rate * t + 0.37 * k + 0.21 * v);
    b.radius = 1.5 + b.u * (3.5 + posmod(3.0 * k + v, 4.0));
    // With h = 720 a bubble rises from 734.4 to -21.6, so it starts and ends its run outside the
    // surface and its restart does not show.
    b.y = h * (1.02 - 1.05 * b.u);
    b.alpha = 0.5 * (1.0 - 0.5 * b.u);
    return b;
}

void UnderwaterScene::_bubbles(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    for (int v = 0; v < BUBBLE_COLUMNS; ++v) {
        // Columns wrap 100 px outside either edge, more than the widest sway (28 px) plus the
        // largest radius (8 px), so no bubble vanishes in view.
        const double column_x = posmod(311.0 * v + 90.0 - 0.14 * camera.x, size.x + 200.0) - 100.0;
        for (int k = 0; k < COLUMN_BUBBLES; ++k) {
            const BubbleState b = column_bubble(v, k, t, size.y);
            const double x = column_x + (6.0 + 22.0 * b.u) * std::sin(1.3 * t + 1.7 * k + 6.0 * b.u);
            bubble(surface, {x, b.y}, b.radius, b.alpha);
        }
    }
    for (int i = 0; i < LOOSE_BUBBLES; ++i) {
        const double u = frac(t * (0.05 + posmod(0.013 * i, 0.05)) + 0.31 * i);
        const Vec2 p{posmod(173.0 * i - 0.1 * camera.x, size.x) + 12.0 * std::sin(t + i), size.y * (1.0 - u)};
        bubble(surface, p, 2.0 + posmod(1.3 * i, 6.0), 0.4);
    }
}

void UnderwaterScene::bubble(CanvasItem& surface, Vec2 p, double r, double alpha) {
    surface.draw_circle(p, r, BUBBLE_FILL.with_alpha(0.12 * alpha));
    surface.draw_arc(p, r, 0.0, TAU, BUBBLE_RIM.with_alpha(alpha), 1.2, false, 12);
    surface.draw_circle(p + Vec2{-0.35 * r, -0.35 * r}, std::max(0.22 * r, 0.6), Color::WHITE.with_alpha(alpha));
}

}  // namespace zk

/*
 * Moves and draws one scenery figure chosen by its kind. build sets the anchor and takes a phase
 * seed from it; process then advances the clock, places the node on the path from offset_at and
 * asks for a redraw while the kind's extent is on screen. Path and figures are computed afresh
 * from the clock and the seed, so the time is the only thing that accumulates. The plane and the
 * sleigh also turn to face their flight, which needs _phase to use the same rates as offset_at.
 */
#include "tracks/WorldProp.h"

#include "engine/math/MathUtil.h"
#include "tracks/TrackArt.h"
#include "vehicles/BikeArt.h"

#include <array>
#include <cmath>
#include <vector>

namespace zk {
namespace {

constexpr Color FRAME_EDGE{0.05, 0.04, 0.08};  // windmill and ferris wheel
constexpr Color PLANE_EDGE{0.05, 0.05, 0.1};
constexpr Color SLEIGH_EDGE{0.08, 0.03, 0.03};

StrokeStyle stroke(double width, bool closed = false) {
    return {.width = width, .joint = LineJoint::ROUND, .closed = closed, .antialiased = true};
}

}  // namespace

// process asks for redraws by this box, so a part drawn outside it can stand still while in view.
// The sleigh's box is symmetric because the figure is mirrored: the foremost nose reaches 230 + 22
// + 3.5 = 255.5 px on whichever side it faces.
Rect2 WorldProp::extent(Kind k) {
    switch (k) {
        case Kind::WINDMILL: return {-160.0, -390.0, 320.0, 392.0};
        case Kind::FERRIS: return {-240.0, -470.0, 480.0, 472.0};
        case Kind::PLANE: return {-130.0, -60.0, 250.0, 120.0};
        case Kind::GHOST: return {-50.0, -70.0, 100.0, 130.0};
        case Kind::SLEIGH: return {-300.0, -70.0, 600.0, 110.0};
        case Kind::PUMPKIN_LIGHT: return {-60.0, -80.0, 120.0, 90.0};
        case Kind::JELLY: return {-90.0, -90.0, 180.0, 190.0};
        default: return {};
    }
}

void WorldProp::build(Kind k, Vec2 pos, double scale, const Color& t) {
    kind = k;
    _home = pos;
    set_position(pos);
    size_scale = scale;
    tint = t;
    // Props at different places move out of step, yet the same place gives the same phase on each
    // run. An x of 1000 gives 13, less two full turns, about 0.43.
    _seed = std::fmod(pos.x * 0.013, TAU);
    set_z_index(DRAW_LAYER);
    // The figures and extent are in unscaled px and rely on this scale; the offsets from offset_at
    // are added to the position without size_scale.
    set_scale({scale, scale});
    queue_redraw();
}

// The angle inside offset_at's horizontal sine for the plane and the sleigh. A rate changed in one
// place must change in the other, or the figure turns round in mid-flight.
double WorldProp::_phase() const { return (kind == Kind::PLANE ? 0.09 : 0.07) * _t + _seed; }

// The cosine is the slope of that sine, so its sign is the flight direction for a positive patrol.
// At phase 0 the figure heads right; past PI / 2, the right end of the path, it turns left.
double WorldProp::_flip() const { return std::cos(_phase()) >= 0.0 ? 1.0 : -1.0; }

// Worked out from t alone, so any time can be asked for and no error builds up. With a patrol of
// 1800 the plane passes its anchor at 1800 * 0.09 = 162 px/s and takes about 70 s for a full
// round. Kinds that stand still get a zero offset.
Vec2 WorldProp::offset_at(double t) const {
    const double s = _seed;
    switch (kind) {
        case Kind::PLANE: return {patrol * std::sin(0.09 * t + s), 18.0 * std::sin(0.5 * t + s)};
        case Kind::SLEIGH: return {patrol * std::sin(0.07 * t + s), 24.0 * std::sin(0.8 * t + s)};
        case Kind::GHOST:
        case Kind::JELLY: return {FLOAT_RANGE * std::sin(0.25 * t + s), 40.0 * std::sin(0.9 * t + s)};
        default: return {};
    }
}

void WorldProp::process(double delta) {
    _t += delta;
    // Moves even when off screen; otherwise a plane that had left the view could never fly back
    // into it. The move comes before the test, so the test sees the current place.
    set_position(_home + offset_at(_t));
    if (TrackArt::on_screen(*this, extent(kind))) queue_redraw();
}

Color WorldProp::_edge() const { return kind == Kind::PLANE ? PLANE_EDGE : (kind == Kind::SLEIGH ? SLEIGH_EDGE : FRAME_EDGE); }

void WorldProp::draw() {
    const bool mirrored = kind == Kind::PLANE || kind == Kind::SLEIGH;
    // Mirrors about the figure's own origin, so the turn does not shift its position; the identity
    // is restored after drawing.
    if (mirrored) draw_set_transform({}, 0.0, {_flip(), 1.0});
    switch (kind) {
        case Kind::WINDMILL: _draw_windmill(); break;
        case Kind::FERRIS: _draw_ferris(); break;
        case Kind::PLANE: _draw_plane(); break;
        case Kind::GHOST: _draw_ghost(); break;
        case Kind::SLEIGH: _draw_sleigh(); break;
        case Kind::PUMPKIN_LIGHT: _draw_pumpkin(); break;
        case Kind::JELLY: _draw_jelly(); break;
        default: break;  // a kind of no figure
    }
    if (mirrored) draw_set_transform(Transform2D{});
}

void WorldProp::_draw_windmill() {
    const Color edge = _edge();
    const Vec2 tower[] = {{-34.0, 0.0}, {-20.0, -190.0}, {20.0, -190.0}, {34.0, 0.0}};
    draw_polygon(tower, tint.darkened(0.2), {.antialiased = true});
    draw_polyline(tower, edge, stroke(4.0));  // the foot stays open
    const Vec2 roof[] = {{-28.0, -190.0}, {28.0, -190.0}, {0.0, -235.0}};
    draw_polygon(roof, tint.darkened(0.45), {.antialiased = true});
    draw_rect(Rect2(-9.0, -34.0, 18.0, 34.0), edge);
    const Vec2 hub{0.0, -170.0};
    // Four sails a quarter turn apart, turning once in about 7 s. Each widens from 4.25 px either
    // side of its spar at the hub to 17 px on one side and 5.1 on the other at the tip.
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = Vec2::from_angle(0.9 * _t + 0.5 * PI * i);
        const Vec2 side = d.orthogonal() * 17.0;
        const Vec2 tip = hub + d * 150.0;
        const Vec2 sail[] = {hub + side * 0.25, tip + side, tip - side * 0.3, hub - side * 0.25};
        draw_polygon(sail, tint.lightened(0.25), {.antialiased = true});
        draw_line(hub, tip, edge, 4.0, true);
    }
    draw_circle(hub, 12.0, edge, true);
    draw_circle(hub, 6.0, tint, true);
}

void WorldProp::_draw_ferris() {
    const Color edge = _edge();
    const Vec2 centre{0.0, -230.0};
    constexpr double R = 200.0;
    for (const double x : {-70.0, 70.0}) {
        draw_line({x, 0.0}, centre, edge, 8.0, true);
        draw_line({x, 0.0}, centre, tint.darkened(0.2), 4.0, true);
    }
    // The same circle is stroked twice, 8 px dark and then 4 px tinted, which leaves a 2 px
    // outline on both sides.
    draw_arc(centre, R, 0.0, TAU, edge, 8.0, true, 64);
    draw_arc(centre, R, 0.0, TAU, tint, 4.0, true, 64);
    draw_arc(centre, 0.55 * R, 0.0, TAU, tint.darkened(0.3), 3.0, true, 48);
    for (int i = 0; i < 8; ++i) {
        // Only the rim point turns, once in about 25 s. The hanger and gondola are offset from it
        // straight down, so they stay upright all the way round.
        const Vec2 rim = centre + Vec2::from_angle(0.25 * _t + TAU * i / 8.0) * R;
        draw_line(centre, rim, tint.darkened(0.2), 3.0, true);
        draw_line(rim, rim + Vec2{0.0, 26.0}, edge, 2.0, true);
        const Rect2 gondola(rim.x - 14.0, rim.y + 26.0, 28.0, 22.0);
        draw_rect(gondola, Color::from_hsv(0.13 * i + 0.02, 0.6, 1.0));
        draw_rect(gondola, edge, false, 2.0, true);
        // The index shifts the phase, so the lamps twinkle one after another, between 0.2 and 1.0
        // alpha.
        draw_circle(rim, 4.0, Color{1.0, 0.9, 0.5, 0.6 + 0.4 * std::sin(3.0 * _t + i)}, true);
    }
    draw_circle(centre, 12.0, edge, true);
}

void WorldProp::_draw_plane() {
    const Color edge = _edge();
    const Vec2 tail[] = {{-90.0, -8.0}, {-120.0, -44.0}, {-96.0, -44.0}, {-62.0, -10.0}};
    const Vec2 body[] = {{-90.0, -8.0}, {70.0, -14.0}, {110.0, 0.0}, {70.0, 12.0}, {-90.0, 10.0}};
    draw_polygon(body, tint.lightened(0.3), {.antialiased = true});
    draw_polyline(body, edge, stroke(3.0, true));
    draw_polygon(tail, tint.darkened(0.2), {.antialiased = true});
    const Vec2 lower[] = {{-10.0, 4.0}, {-50.0, 52.0}, {-20.0, 52.0}, {30.0, 4.0}};
    draw_polygon(lower, tint.darkened(0.15), {.antialiased = true});
    const Vec2 upper[] = {{-10.0, -4.0}, {-50.0, -50.0}, {-24.0, -50.0}, {24.0, -8.0}};
    draw_polygon(upper, tint, {.antialiased = true});
    // Drawn after the wings, so that the upper wing does not hide the windows.
    for (int i = 0; i < 5; ++i) draw_circle({-50.0 + 22.0 * i, -2.0}, 4.5, Color{0.7, 0.9, 1.0, 0.95}, true);
    // Runs from 0 to 1 about six times a second, which takes the propeller's alpha from 0.25 to
    // 0.55.
    const double blur = 0.5 + 0.5 * std::sin(40.0 * _t);
    draw_line({112.0, -16.0}, {112.0, 16.0}, Color::WHITE.with_alpha(0.25 + 0.3 * blur), 5.0, true);
    draw_circle({-122.0, -4.0}, 5.0, Color{1.0, 0.3, 0.2, 0.5 + 0.5 * std::sin(5.0 * _t)}, true);
}

void WorldProp::_draw_ghost() {
    const double w = std::sin(3.0 * _t + _seed);
    // Stays between 0.35 and 0.75, so the ghost fades but never vanishes.
    const double alpha = 0.55 + 0.2 * std::sin(1.7 * _t + _seed);
    // Seven fixed points go up the left side, over the head and down the right; the loop below
    // fills the other five slots.
    std::array<Vec2, 12> outline = {{{-36.0, 30.0}, {-40.0, -10.0}, {-26.0, -44.0}, {0.0, -56.0}, {26.0, -44.0},
                                     {40.0, -10.0}, {36.0, 30.0}}};
    // The hem runs back from right to left, x from 30 to -30, to keep the outline in order. Its y
    // alternates between 44 and 32, and the whole hem sways by up to 4 px.
    for (int i = 0; i < 5; ++i) outline[7 + i] = {30.0 - 15.0 * i, 30.0 + (i % 2 == 0 ? 14.0 : 2.0) + 4.0 * w};
    // A soft sheet rather than a cut-out: the outline smoothed through its points.
    BikeArt::_spline(outline, _sheet, 4);
    draw_polygon(_sheet, tint.with_alpha(alpha), {.antialiased = true, .fill_folds = true});
    constexpr Color DARK{0.05, 0.03, 0.1, 0.9};
    for (const double x : {-14.0, 14.0}) draw_circle({x, -14.0}, 6.0, DARK, true);
    draw_circle({0.0, 4.0 + 2.0 * w}, 6.0 + 1.5 * w, DARK.with_alpha(0.8), true);
}

void WorldProp::_draw_sleigh() {
    const Color edge = _edge();
    // Two struts carry the body on its runner.
    for (const double x : {-40.0, 24.0}) draw_line({x, 10.0}, {x, 26.0}, edge, 3.0, true);
    draw_line({-70.0, 26.0}, {60.0, 26.0}, Color{0.9, 0.8, 0.4}, 4.0, true);
    const Vec2 body[] = {{-60.0, -10.0}, {30.0, -10.0}, {52.0, -36.0}, {40.0, 10.0}, {-50.0, 16.0}};
    draw_polygon(body, Color{0.78, 0.12, 0.14}, {.antialiased = true});
    draw_polyline(body, edge, stroke(3.0, true));
    draw_circle({-20.0, -24.0}, 14.0, Color{0.95, 0.72, 0.6}, true);
    const Vec2 hat[] = {{-34.0, -30.0}, {-6.0, -30.0}, {-14.0, -56.0}};
    draw_polygon(hat, Color{0.85, 0.1, 0.12}, {.antialiased = true});
    constexpr Color FUR{0.5, 0.32, 0.18};
    // Each trace starts at the x of the reindeer behind, 70 px back, and the first at x = 20,
    // within the sleigh. The index shifts the bob, so they do not rise together.
    for (int i = 0; i < 3; ++i) {
        const double x = 90.0 + 70.0 * i;
        const double b = 5.0 * std::sin(6.0 * _t + i);
        draw_line({x - 70.0, 10.0}, {x, b}, edge, 2.0, true);
        draw_circle({x, b}, 14.0, FUR, true);
        draw_circle({x + 14.0, b - 8.0}, 8.0, FUR, true);
        draw_circle({x + 22.0, b - 8.0}, 3.5, i == 0 ? Color{1.0, 0.2, 0.2} : Color{0.1, 0.05, 0.05}, true);
    }
}

void WorldProp::_draw_pumpkin() {
    // Flickers between 0.5 and 1.0 and is shared by the glow and the lit face, so they brighten
    // together.
    const double g = 0.75 + 0.25 * std::sin(4.0 * _t + _seed);
    const double radii[] = {54.0, 40.0, 26.0};
    // Painted from the widest to the narrowest. The outer ring keeps a steady alpha of 0.05, while
    // the inner one varies from 0.10 to 0.15.
    for (int i = 0; i < 3; ++i) TrackArt::glow(*this, {0.0, -22.0}, radii[i], Color{1.0, 0.55, 0.1, 0.05 + 0.05 * i * g});
    draw_circle({0.0, -22.0}, 30.0, Color{0.9, 0.4, 0.08}, true);
    for (const double x : {-14.0, 14.0}) draw_circle({x, -22.0}, 22.0, Color{0.95, 0.46, 0.1}, true);
    draw_rect(Rect2(-4.0, -58.0, 8.0, 14.0), Color{0.2, 0.35, 0.1});
    const Color light{1.0, 0.85, 0.3, g};
    for (const double m : {1.0, -1.0}) {
        const Vec2 eye[] = {{-18.0 * m, -32.0}, {-6.0 * m, -32.0}, {-12.0 * m, -20.0}};
        draw_polygon(eye, light, {.antialiased = true});
    }
    const Vec2 mouth[] = {{-16.0, -10.0}, {-8.0, -16.0}, {0.0, -10.0}, {8.0, -16.0}, {16.0, -10.0}, {0.0, -2.0}};
    draw_polygon(mouth, light, {.antialiased = true, .fill_folds = true});
}

void WorldProp::_draw_jelly() {
    // One pulse drives the whole body. At p = 1 the bell is 51 px in radius and 51 * 0.7 = 35.7
    // high; at p = -1 it is 41 and 41 * 0.9 = 36.9. It spreads and narrows at nearly the same
    // height.
    const double p = std::sin(2.2 * _t + _seed);
    const double r = 46.0 + 5.0 * p;
    constexpr Color BELL{0.85, 0.6, 1.0, 0.55};
    TrackArt::glow(*this, {}, 1.8 * r, BELL.with_alpha(0.08));
    std::array<Vec2, 13> bell{};
    for (int k = 0; k < 13; ++k) {
        // Goes from PI to a full turn, where the sine is negative and so points up: an upper half
        // dome whose two ends lie on y = 0.
        const double a = PI + PI * k / 12.0;
        bell[k] = {r * std::cos(a), r * std::sin(a) * (0.8 - 0.1 * p)};
    }
    draw_polygon(bell, BELL, {.antialiased = true});
    draw_polyline(bell, Color{1.0, 0.85, 1.0, 0.8}, stroke(2.0));
    for (int k = 0; k < 6; ++k) {
        std::array<Vec2, 8> tentacle{};
        for (int j = 0; j < 8; ++j) {
            // The roots spread from -0.8 r to 0.8 r and so follow the bell's width. The phase
            // grows with j, which bends each tentacle into a wave instead of swinging it stiffly.
            tentacle[j] = {-0.8 * r + 0.32 * r * k + 5.0 * std::sin(2.0 * _t + 0.8 * j + k), 11.0 * j - 3.0 * p};
        }
        draw_polyline(tentacle, Color{0.9, 0.7, 1.0, 0.5}, stroke(2.5));
    }
}

}  // namespace zk

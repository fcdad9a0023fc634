/*
 * Plants blades along the deep part of a valley floor and paints them on a rail. build samples the
 * ground at fixed steps, stores a blade for each position that is deep enough and asks for a
 * redraw; draw then works from the stored blades alone. The variation is hashed from the step
 * index, so the same input gives the same field.
 */
#include "tracks/SpikeField.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "tracks/TrackProfile.h"

namespace zk {
namespace {

constexpr double BASE_SINK = 3.0;   // px the blade foot sits in the ground
constexpr double NORMAL_SPAN = 6.0;  // px each side where the floor's slope is read

constexpr Color BLADE_SHINE{0.86, 0.89, 0.94};
constexpr Color BLADE_STEEL{0.46, 0.5, 0.58};
constexpr Color BLADE_OUTLINE{0.06, 0.06, 0.09};
constexpr Color RAIL_STEEL{0.28, 0.3, 0.36};
constexpr Color BLOOD{0.55, 0.04, 0.06, 0.92};
constexpr Color EDGE_LIGHT{1.0, 1.0, 1.0, 0.75};

}  // namespace

void SpikeField::build(std::span<const Vec2> points, double x0, double x1, double rim_y, double depth) {
    set_z_index(DRAW_LAYER);
    _blades.clear();
    // y grows downward: with the rim at 400 and a depth of 200, floor at y 490 or more is spiked.
    const double limit = rim_y + depth * MIN_DEPTH_FRACTION;
    int i = 0;
    // Stepped by index so that x lands on x0 + 30·k exactly, x1 included.
    for (double x = x0; x <= x1; x = x0 + STEP * ++i) {
        const double y = TrackProfile::height_at(points, x);
        if (y < limit) continue;
        const double ahead = TrackProfile::height_at(points, x + NORMAL_SPAN);
        const double behind = TrackProfile::height_at(points, x - NORMAL_SPAN);
        Blade b;
        b.base = {x, y + BASE_SINK};
        // Flat floor gives (0, -1); a floor falling 12 px over the 12 px span gives (0.71, -0.71),
        // tilted toward +x.
        b.normal = Vec2{ahead - behind, -2.0 * NORMAL_SPAN}.normalized();
        // i counts skipped positions too, so a blade's look depends on its step from x0, not on
        // how many blades precede it.
        b.h = 46.0 + 26.0 * StableHash::sine(i, 1.0);
        b.w = 13.0 + 4.0 * StableHash::sine(i, 2.0);
        b.lean = (StableHash::sine(i, 3.0) - 0.5) * 0.35;
        b.blood = StableHash::sine(i, 4.0) > 0.62;
        _blades.push_back(b);
    }
    queue_redraw();
}

void SpikeField::draw() {
    if (_blades.empty()) return;
    std::vector<Vec2> rail;
    rail.reserve(_blades.size());
    for (const Blade& b : _blades) rail.push_back(b.base);
    // The wider dark stroke goes first and shows 2.5 px each side of the steel.
    draw_polyline(rail, BLADE_OUTLINE, StrokeStyle{.width = 11.0, .joint = LineJoint::ROUND, .antialiased = true});
    draw_polyline(rail, RAIL_STEEL, StrokeStyle{.width = 6.0, .joint = LineJoint::ROUND, .antialiased = true});
    for (const Blade& b : _blades) _draw_blade(b);
}

void SpikeField::_draw_blade(const Blade& b) {
    const Vec2 n = b.normal;
    const Vec2 s{-n.y, n.x};  // along the ground toward +x
    // A positive lean turns the up-normal clockwise on screen, toward +x.
    const Vec2 tip = b.base + n.rotated(b.lean) * b.h;
    const Vec2 right = b.base + s * b.w;
    const Vec2 left = b.base - s * b.w;
    const Vec2 outline[] = {right + s * 1.6 - n * 1.5, tip + n * 2.2, left - s * 1.6 - n * 1.5};
    draw_polygon(outline, BLADE_OUTLINE);
    const Vec2 lit[] = {right, tip, b.base + n};
    draw_polygon(lit, BLADE_SHINE);
    const Vec2 shaded[] = {b.base + n, tip, left};
    draw_polygon(shaded, BLADE_STEEL);
    draw_line(b.base + n * 4.0 + s, tip - n * 3.0, EDGE_LIGHT, 1.4, true);
    if (b.blood) {
        // At 0.55 of the length the blade's half width is 0.45 w, so 0.42 w keeps the stain on the
        // steel.
        const Vec2 mid = lerp(b.base, tip, 0.55);
        const Vec2 stain[] = {mid + s * (0.42 * b.w), tip, mid - s * (0.42 * b.w)};
        draw_polygon(stain, BLOOD);
    }
}

}  // namespace zk

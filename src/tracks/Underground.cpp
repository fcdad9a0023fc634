/*
 * Paints one cell's buried scenery from its stored points, style and fill. draw() walks slots
 * along the cell, turns each slot index into a place, depth and size through _r, and hands them to
 * _draw_object, which picks the painter for the style. No random state is kept, so the same inputs
 * give the same picture on every redraw. Painters of uneven lumps build a ring with _outline and
 * smooth it with _round or _fill_round; the others place their corners directly. Paint order
 * decides what covers what: cave first, then main objects, then pebbles. generate() has to supply
 * at least two points before anything shows.
 */
#include "tracks/Underground.h"

#include "engine/math/MathUtil.h"
#include "tracks/TrackArt.h"
#include "tracks/TrackProfile.h"
#include "vehicles/BikeArt.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr Color EDGE{0.05, 0.03, 0.03, 0.85};
constexpr Color LAVA_GLOW{1.0, 0.5, 0.1};
constexpr Color CRYSTAL_GLOW{0.7, 0.4, 1.0};
constexpr Color CRYSTAL{0.78, 0.5, 1.0};
constexpr Color BONE{0.93, 0.88, 0.75};
constexpr int SMOOTHING = 3;  // curve samples between two outline points

// The stroke joins the last point back to the first, so rings are passed without repeating their
// start.
StrokeStyle closed(double width) {
    return {.width = width, .joint = LineJoint::ROUND, .closed = true, .antialiased = true};
}

}  // namespace

// Copies the points, so the caller's span need not outlive the call.
void Underground::generate(std::span<const Vec2> points, std::string style, const Color& fill) {
    _points.assign(points.begin(), points.end());
    _style = std::move(style);
    _fill = fill;
    // This x is all that sets one cell's hash apart from another's: two cells starting at the same
    // x get the same sequence.
    _x0 = _points.empty() ? 0.0 : _points.front().x;
    queue_redraw();
}

// The salt gives each property its own stream for the same index, so a deep object is not also a
// large one by rule. Using an index and salt pair twice gives the same value twice.
double Underground::_r(int i, double salt) const {
    return frac(std::sin(i * 12.9898 + salt * 78.233 + _x0 * 0.37) * 43758.5453);
}

// y grows downward, so callers add a depth to this to get below the ground.
double Underground::_surface(double x) const { return TrackProfile::height_at(_points, x); }

// The factor m lies between 1 - wobble and 1 + wobble, 0.84 to 1.16 by default. It scales both
// axes alike, so a point only slides along its ray from the centre, and the ring cannot cross
// itself while wobble stays below 1.
std::vector<Vec2> Underground::_outline(Vec2 centre, double rx, double ry, int seed, double wobble) const {
    std::vector<Vec2> out(12);
    for (int k = 0; k < 12; ++k) {
        const double a = TAU * k / 12.0;
        // The stride of 13 is larger than the 12 points, so neighbouring seeds never share a hash
        // index.
        const double m = 1.0 + (_r(13 * seed + k, 3.0) - 0.5) * 2.0 * wobble;
        out[static_cast<std::size_t>(k)] = centre + Vec2{std::cos(a) * rx * m, std::sin(a) * ry * m};
    }
    return out;
}

void Underground::_shape(std::span<const Vec2> outline, const Color& fill, double width) {
    draw_polygon(outline, fill, {.antialiased = true});
    draw_polyline(outline, EDGE, closed(width));
}

void Underground::_round(std::span<const Vec2> outline, const Color& fill, double width) {
    _round(outline, fill, fill, width);
}

// Has no edge stroke: it lays a patch inside a shape that already has one.
void Underground::_fill_round(std::span<const Vec2> outline, const Color& fill) {
    std::vector<Vec2> curve;
    BikeArt::_spline(outline, curve, SMOOTHING);
    draw_polygon(curve, fill, {.antialiased = true, .fill_folds = true});
}

// Rounded through its points, shading from top to bottom.
void Underground::_round(std::span<const Vec2> outline, const Color& top, const Color& bottom, double width) {
    std::vector<Vec2> curve;
    BikeArt::_spline(outline, curve, SMOOTHING);
    // Reads the first point before the loop, so the outline must yield a curve with points in it.
    double lo = curve.front().y, hi = lo;
    for (const Vec2& p : curve) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    std::vector<Color> colors;
    colors.reserve(curve.size());
    // Each point's colour follows its height. With lo 100 and hi 140, a point at 110 is a quarter
    // of the way from top to bottom. A flat curve would divide by zero, so it takes the top
    // colour.
    for (const Vec2& p : curve) colors.push_back(top.lerp(bottom, hi > lo ? (p.y - lo) / (hi - lo) : 0.0));
    draw_polygon(curve, colors, {.antialiased = true, .fill_folds = true});
    draw_polyline(curve, EDGE, closed(width));
}

void Underground::draw() {
    if (_points.size() < 2) return;
    const double xs = _points.front().x;
    const double span = _points.back().x - xs;
    // Rounds down: a span of 1000 gives 5 objects. A cell shorter than SLOT gives 0, so both loops
    // are skipped and the division by count never happens, though a cave may still appear.
    const int count = static_cast<int>(span / SLOT);
    _draw_cave(xs, span);
    for (int i = 0; i < count; ++i) {
        // Keeps each object within 10% to 90% of its own slot, so neighbours do not land on one
        // spot. With span 1000, count 5, i = 2 and a hash of 0.5, x is 1000 * 2.5 / 5 = 500 px in.
        const double x = xs + span * (i + 0.8 * _r(i, 1.0) + 0.1) / count;
        const double depth = MIN_DEPTH + (MAX_DEPTH - MIN_DEPTH) * _r(i, 2.0);
        // Sizes run from 12 up to 38 px.
        _draw_object({x, _surface(x) + depth}, 12.0 + 26.0 * _r(i, 4.0), i);
    }
    if (_style == "pipes") return;
    for (int i = 0; i < count; ++i) {
        // Pebbles range over the whole span rather than one per slot, so they may bunch up.
        const double x = xs + span * _r(i, 7.0);
        // Lies 24 to 54 px deep, mostly above the main objects. The offset of 100 feeds _stone
        // other hash indices than main object i uses.
        _stone({x, _surface(x) + 24.0 + 30.0 * _r(i, 8.0)}, 5.0 + 5.0 * _r(i, 6.0), 100 + i);
    }
}

void Underground::_draw_cave(double xs, double span) {
    // A single hash decides, so about three cells in ten have a cave, and a given cell has it on
    // every redraw or not at all.
    if (_r(0, 9.0) <= 0.7) return;
    // The centre stays within the middle 60% of the cell, 120 to 200 px below the surface at that
    // x.
    const double cx = xs + span * (0.2 + 0.6 * _r(1, 9.0));
    const Vec2 c{cx, _surface(cx) + 120.0 + 80.0 * _r(2, 9.0)};
    if (_style == "ice") {
        _draw_ice_cave(c, 66.0 + 36.0 * _r(3, 9.0), 32.0 + 12.0 * _r(4, 9.0));
        return;
    }
    // Darkest under its roof, its floor a little less so: a hollow rather than a hole.
    const Color dark = _fill.darkened(0.72);
    _round(_outline(c, 70.0 + 40.0 * _r(3, 9.0), 34.0 + 14.0 * _r(4, 9.0), 7, 0.22), dark.darkened(0.3),
           dark.lightened(0.12), 4.0);
    // The glow sits 8 px under the centre, so its light seems to come from the floor.
    if (_style == "lava" || _style == "crystals") {
        TrackArt::glow(*this, c + Vec2{0.0, 8.0}, 22.0, (_style == "lava" ? LAVA_GLOW : CRYSTAL_GLOW).with_alpha(0.25));
    }
}

// Its rim is left unsmoothed, so the ice looks faceted. The inner ring reuses each outer offset at
// 0.72, which keeps the two rims in step however the radii vary.
void Underground::_draw_ice_cave(Vec2 c, double rx, double ry) {
    constexpr int INDEX = 7;
    std::vector<Vec2> outer(18), inner(18);
    for (int k = 0; k < 18; ++k) {
        const double a = TAU * k / 18.0;
        const double m = 1.0 + (_r(17 * INDEX + k, 3.0) - 0.5) * 0.3;
        const Vec2 d{std::cos(a) * rx * m, std::sin(a) * ry * m};
        outer[static_cast<std::size_t>(k)] = c + d;
        inner[static_cast<std::size_t>(k)] = c + d * 0.72;
    }
    draw_polygon(outer, Color{0.1, 0.22, 0.38}, {.antialiased = true});
    draw_polygon(inner, Color{0.2, 0.4, 0.62, 0.8}, {.antialiased = true});
    // The narrow dark stroke goes over the wide pale one, leaving a pale line on both sides of it.
    draw_polyline(outer, Color{0.75, 0.92, 1.0, 0.9}, closed(3.0));
    draw_polyline(outer, Color{0.1, 0.25, 0.45, 0.8}, closed(1.2));
    for (int k = 0; k < 5; ++k) {
        const double x = c.x + (k - 2) * 0.32 * rx;
        const double u = (x - c.x) / rx;
        // Finds the roof over x from the ellipse equation, shrunk to 0.85, the smallest radius
        // factor of the rim. For k = 0, u is -0.64, the root is about 0.77, and the icicle hangs
        // from about 0.65 * ry above the centre.
        const double top = c.y - ry * 0.85 * std::sqrt(std::max(1.0 - u * u, 0.0));
        const double length = 10.0 + 14.0 * _r(5 * INDEX + k, 33.0);
        const Vec2 icicle[] = {{x - 4.0, top}, {x + 4.0, top}, {x, top + length}};
        draw_polygon(icicle, Color{0.85, 0.96, 1.0});
    }
    for (int k = 0; k < 3; ++k) {
        const double x = c.x + (k - 1) * 0.4 * rx;
        // Stalagmites share one floor line and grow upward, so their tips subtract the height.
        const double y = c.y + 0.62 * ry;
        const double height = 12.0 + 12.0 * _r(7 * INDEX + k, 34.0);
        const Vec2 stalagmite[] = {{x - 5.0, y}, {x + 5.0, y}, {x, y - height}};
        draw_polygon(stalagmite, Color{0.6, 0.85, 1.0});
    }
}

// Any style not named here, the default one included, ends up as plain stones.
void Underground::_draw_object(Vec2 p, double size, int i) {
    if (_style == "bones") {
        _bone(p, size, i);
    } else if (_style == "ice") {
        _ice(p, size, i);
    } else if (_style == "crystals") {
        _crystals(p, size, i, CRYSTAL);
    } else if (_style == "lava") {
        _lava(p, size, i);
    } else if (_style == "craters") {
        _crater(p, size, i);
    } else if (_style == "pipes") {
        _rubble(p, size, i);
    } else if (_style == "shells") {
        _shell(p, size, i);
    } else {
        _stone(p, size, i);
    }
}

void Underground::_stone(Vec2 p, double size, int i) {
    // tone stays within 0.14 either way, so the stone is lightened by 0.02 to 0.30 and always
    // stands out paler than the earth. Full alpha keeps it solid even over a translucent fill.
    const double tone = (_r(i, 5.0) - 0.5) * 0.28;
    const Color color = _fill.lightened(0.16 + tone).with_alpha(1.0);
    _round(_outline(p, size, size * (0.72 + 0.2 * _r(i, 6.0)), i), color, 3.0);
    draw_circle(p + Vec2{-0.28 * size, -0.3 * size}, 0.22 * size, color.lightened(0.28), true);
}

void Underground::_bone(Vec2 p, double size, int i) {
    // About three in ten are skulls; the rest are long bones.
    if (_r(i, 11.0) > 0.7) {
        _round(_outline(p, 0.8 * size, 0.7 * size, i, 0.1), BONE, 3.0);
        for (const double side : {-1.0, 1.0}) draw_circle(p + Vec2{0.28 * side * size, -0.05 * size}, 0.17 * size, EDGE, true);
        return;
    }
    // Half a turn covers every direction, because both ends of the bone look alike.
    const double a = _r(i, 12.0) * PI;
    const Vec2 d = Vec2{std::cos(a), std::sin(a)} * size;
    const Vec2 u = d.normalized().orthogonal();
    // 4 px more width leaves a 2 px dark rim on each side, matching the 2 px added to the knobs'
    // radius.
    draw_line(p - d, p + d, EDGE, 0.34 * size + 4.0, true);
    draw_line(p - d, p + d, BONE, 0.34 * size, true);
    for (const Vec2 e : {p - d, p + d}) {
        for (const double side : {-1.0, 1.0}) {
            const Vec2 knob = e + u * (0.22 * size * side);
            draw_circle(knob, 0.2 * size + 2.0, EDGE, true);
            draw_circle(knob, 0.2 * size, BONE, true);
        }
    }
}

void Underground::_crystals(Vec2 p, double size, int i, const Color& col) {
    const int n = i % 2 == 0 ? 3 : 2;
    TrackArt::glow(*this, p + Vec2{0.0, -0.6 * size}, 1.7 * size, col.with_alpha(0.1));
    for (int k = 0; k < n; ++k) {
        // Centres the row on p: three crystals stand at -0.62, 0 and 0.62 times size, two at -0.31
        // and 0.31.
        const double off = (k - (n - 1) / 2.0) * 0.62 * size;
        double h = size * (1.9 + 0.7 * _r(5 * i + k, 21.0));
        // Index n / 2 is 1 for both counts, so the middle of three or the right one of two stays
        // tallest.
        if (k != n / 2) h *= 0.7;
        const double w = 0.3 * size;
        const double tilt = (_r(5 * i + k, 22.0) - 0.5) * 0.5 * size;
        const Vec2 b = p + Vec2{off, 0.5 * size};
        const Vec2 tip = b + Vec2{tilt, -h};
        const double shoulder = 0.22 * h;
        const Vec2 l = b + Vec2{-w, 0.0}, r = b + Vec2{w, 0.0};
        const Vec2 ls = b + Vec2{-w + 0.12 * tilt, -h + shoulder}, rs = b + Vec2{w + 0.12 * tilt, -h + shoulder};
        // m lies on the ridge between the shoulders. The lit left half and the shaded right half
        // share the edge b, m, tip, so no gap opens between them.
        const Vec2 m = b + Vec2{0.12 * tilt, -h + shoulder};
        const Vec2 left[] = {l, ls, tip, m, b};
        const Vec2 right[] = {b, m, tip, rs, r};
        draw_polygon(left, col.lightened(0.28), {.antialiased = true, .fill_folds = true});
        draw_polygon(right, col.darkened(0.22), {.antialiased = true, .fill_folds = true});
        // This stroke style is not closed, so l is repeated to bring the line back to its start.
        const Vec2 outline[] = {l, ls, tip, rs, r, l};
        draw_polyline(outline, EDGE, {.width = 3.0, .joint = LineJoint::ROUND, .antialiased = true});
        draw_line(b, m, EDGE, 2.0, true);
        draw_line(m, tip, EDGE, 2.0, true);
        draw_line(b + Vec2{-0.45 * w, -0.12 * h}, b + Vec2{-0.35 * w + 0.1 * tilt, -0.62 * h},
                  Color::WHITE.with_alpha(0.8), 2.5, true);
    }
}

void Underground::_ice(Vec2 p, double size, int i) {
    // Gives two, three or four shards, by i modulo 3.
    const int n = 2 + i % 3;
    TrackArt::glow(*this, p, 1.4 * size, Color{0.6, 0.85, 1.0, 0.08});
    for (int k = 0; k < n; ++k) {
        const double off = (k - (n - 1) / 2.0) * 0.45 * size;
        const double h = size * (0.9 + 0.8 * _r(5 * i + k, 41.0));
        const double w = 0.16 * size;
        const double tilt = (_r(5 * i + k, 42.0) - 0.5) * 0.8 * size;
        const Vec2 b = p + Vec2{off, 0.4 * size};
        const Vec2 tip = b + Vec2{tilt, -h};
        const Vec2 shard[] = {b - Vec2{w, 0.0}, b + Vec2{w, 0.0}, tip};
        // One colour per corner in the order of shard: the two base corners, then the pale tip.
        const Color colors[] = {{0.45, 0.72, 0.95, 0.85}, {0.35, 0.6, 0.9, 0.85}, {0.9, 0.98, 1.0, 0.95}};
        draw_polygon(shard, colors, {.antialiased = true});
        // Runs up one side and down the other, leaving the base without a line.
        const Vec2 sides[] = {b - Vec2{w, 0.0}, tip, b + Vec2{w, 0.0}};
        draw_polyline(sides, Color{0.15, 0.35, 0.6, 0.7}, {.width = 1.4, .joint = LineJoint::ROUND, .antialiased = true});
        draw_line(b + Vec2{-0.3 * w, -0.15 * h}, tip + Vec2{0.0, 0.25 * h}, Color::WHITE.with_alpha(0.7), 1.6, true);
    }
}

void Underground::_lava(Vec2 p, double size, int i) {
    if (i % 2 == 0) {
        TrackArt::glow(*this, p, 1.9 * size, Color{1.0, 0.45, 0.05, 0.12});
        _round(_outline(p, 1.2 * size, 0.55 * size, i, 0.2), Color{0.95, 0.28, 0.05}, 3.0);
        // Seed i + 3 gives the bright core its own wobble, so its edge does not merely copy the
        // rim.
        _fill_round(_outline(p + Vec2{0.0, -2.0}, 0.8 * size, 0.3 * size, i + 3, 0.2), Color{1.0, 0.75, 0.2});
    } else {
        Vec2 vein[7];
        // Seven points span 3 * size, from -1.5 to 1.5 times size around p; i shifts the wave so
        // veins differ.
        for (int k = 0; k < 7; ++k) vein[k] = p + Vec2{(k - 3) * 0.5 * size, std::sin(1.3 * k + i) * 0.3 * size};
        const StrokeStyle wide{.width = 0.5 * size, .joint = LineJoint::ROUND, .antialiased = true};
        draw_polyline(vein, Color{1.0, 0.4, 0.05, 0.3}, wide);
        StrokeStyle core = wide;
        core.width = 0.2 * size;
        draw_polyline(vein, Color{1.0, 0.65, 0.15}, core);
    }
    // The offset of 50 gives the companion stone other hash indices than the lava beside it.
    _stone(p + Vec2{1.4 * size, 0.4 * size}, 0.5 * size, i + 50);
}

void Underground::_crater(Vec2 p, double size, int i) {
    _round(_outline(p, 1.3 * size, 0.5 * size, i, 0.1), _fill.darkened(0.3), 3.0);
    // Lowered by 3 px, so the rim shows thicker along the top than along the bottom.
    _fill_round(_outline(p + Vec2{0.0, 3.0}, 0.95 * size, 0.32 * size, i + 4, 0.1), _fill.darkened(0.5));
    _stone(p + Vec2{1.5 * size, -0.2 * size}, 0.35 * size, i + 30);
}

void Underground::_rubble(Vec2 p, double size, int i) {
    const double w = 2.2 * size, h = 1.1 * size;
    // Every third index is a tilted slab with two rusty rods; the others are a small stack of
    // bricks.
    if (i % 3 == 0) {
        const Vec2 slab[] = {p + Vec2{-0.5 * w, -0.4 * h}, p + Vec2{0.5 * w, -0.55 * h}, p + Vec2{0.55 * w, 0.4 * h},
                             p + Vec2{-0.45 * w, 0.5 * h}};
        _shape(slab, Color{0.52, 0.52, 0.58}, 3.0);
        constexpr Color RUST{0.55, 0.3, 0.18};
        draw_line(p + Vec2{-0.3 * w, -0.5 * h}, p + Vec2{-0.1 * w, -1.1 * h}, RUST, 3.0, true);
        draw_line(p + Vec2{0.2 * w, -0.5 * h}, p + Vec2{0.3 * w, -1.0 * h}, RUST, 3.0, true);
        return;
    }
    const double bw = 0.5 * w, bh = h / 3.0;
    for (int r = 0; r < 3; ++r) {
        // Rows shift by -w / 8, +w / 8, -w / 8. Neighbouring rows thus differ by w / 4, half a
        // brick, so the joints are staggered.
        const double shift = ((r % 2) - 0.5) * 0.25 * w;
        for (int c = 0; c < 2; ++c) {
            // The 2 px taken off each side length leave a gap between bricks.
            const Rect2 brick(p.x - 0.5 * w + shift + c * bw, p.y - 0.5 * h + r * bh, bw - 2.0, bh - 2.0);
            // 2 * r + c numbers the bricks 0 to 5, and the stride of 7 keeps neighbouring stacks
            // from sharing shades.
            draw_rect(brick, Color{0.62, 0.3, 0.24}.lightened((_r(7 * i + 2 * r + c, 31.0) - 0.5) * 0.25));
            draw_rect(brick, EDGE, false, 2.0);
        }
    }
}

void Underground::_shell(Vec2 p, double size, int i) {
    if (i % 3 == 0) {
        Vec2 star[10];
        for (int k = 0; k < 10; ++k) {
            // The quarter turn back makes the first point face up. Even points take the full
            // radius and odd ones 0.45 of it, giving five arms.
            const double a = TAU * k / 10.0 - 0.5 * PI;
            star[k] = p + Vec2{std::cos(a), std::sin(a)} * (k % 2 == 0 ? size : 0.45 * size);
        }
        _shape(star, Color{1.0, 0.55, 0.4}, 3.0);
        return;
    }
    draw_circle(p, 0.9 * size, EDGE, true);
    draw_circle(p, 0.8 * size, Color{1.0, 0.9, 0.78}, true);
    // The arcs have radii 0.25, 0.43 and 0.61 times size, inside the pale disc of 0.8, and stop
    // short of a full circle.
    for (int k = 0; k < 3; ++k) draw_arc(p, size * (0.25 + 0.18 * k), 0.4, 5.2, Color{0.85, 0.55, 0.5}, 2.0, true);
}

}  // namespace zk

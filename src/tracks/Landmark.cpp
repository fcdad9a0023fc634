/*
 * Paints a set piece from fixed outlines in local px, with the anchor at the origin and up as
 * negative y. build() places the node, derives a phase from its x and turns processing on for the
 * moving kinds; process() then advances the clock _t and asks for redraws, and draw() hands over
 * to one routine per kind. Those routines work out positions afresh from _t and _seed, so no
 * motion state is kept between frames. Shapes go down back to front, so the order of the calls
 * decides what covers what.
 */
#include "tracks/Landmark.h"

#include "engine/math/MathUtil.h"
#include "tracks/TrackArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zk {
namespace {

// A torch's flame and its glow, untinted so that they stay bright on a dark tint.
void torch(CanvasItem& c, Vec2 at, double flame, const Color& fire, double glow) {
    // The colour is used as given, not passed through _c(). The wide, faint glow goes first so
    // that the solid flame lies on top of it.
    TrackArt::glow(c, at, glow, fire.with_alpha(0.12));
    c.draw_circle(at, flame, fire, true);
}

// The x range where a horizontal line at y crosses a closed outline.
std::pair<double, double> span_at(std::span<const Vec2> outline, double y) {
    // The start values are inverted, so a line that misses the outline comes back with lo far
    // above hi. Otherwise the result is the outermost pair of crossings, and a notch between them
    // is bridged.
    double lo = 1e18, hi = -1e18;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // A product above 0 means both ends lie on the same side of y. Level edges are dropped
        // too, as the division below would be by 0; their end points still count through sloping
        // neighbours, where the product is 0.
        if ((a.y - y) * (b.y - y) > 0.0 || a.y == b.y) continue;
        // For the ship's hull at y = -128, the edge from (380, -195) to (345, -110) is crossed at
        // 67/85 of its length, so x is about 352.4; the stern side gives about -294.4.
        const double x = lerp(a.x, b.x, (y - a.y) / (b.y - a.y));
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

// A closed outline of n points round a centre with radii rx, ry.
template <int N>
std::array<Vec2, N> ellipse(Vec2 centre, double rx, double ry) {
    std::array<Vec2, N> out{};
    // The last point stops one step short of the first: with N = 12 the angles run from 0 to 330
    // degrees, and whoever draws the outline closes it.
    for (int i = 0; i < N; ++i) out[i] = centre + Vec2{rx * std::cos(TAU * i / N), ry * std::sin(TAU * i / N)};
    return out;
}

namespace ship {
constexpr Color EDGE{0.05, 0.07, 0.07};
constexpr Color WOOD{0.36, 0.3, 0.22};
constexpr Color DARK{0.2, 0.17, 0.13};
constexpr Color SAIL{0.78, 0.8, 0.72};
constexpr Color GLASS{0.25, 0.5, 0.55};
constexpr Color MOSS{0.2, 0.5, 0.35, 0.8};
constexpr Color LANTERN{1.0, 0.85, 0.4, 0.9};
// Used as -DECK in the drawing, since y grows downward: the deck line lies at y = -150.
constexpr double DECK = 150.0;  // above the anchor
}  // namespace ship

}  // namespace

// Must name each kind whose drawing reads _t. A kind left out gets no process() calls, so its
// clock stands still; the arch reads just _seed and can stay out.
bool Landmark::is_animated(Kind k) {
    return k == Kind::SHIP || k == Kind::TEMPLE || k == Kind::GEARS || k == Kind::CRYSTALS || k == Kind::VOLCANO ||
           k == Kind::CABIN;
}

// process() tests this box to decide on a redraw, so it has to grow with the drawing. The
// volcano's smoke, for one, climbs to 980 px and is 130 px in size there, 1110 in all, which the
// 1120 here covers.
Rect2 Landmark::extent(Kind k) {
    const auto box = [](double left, double top, double right, double bottom) {
        // top and bottom are distances above and below the ground line, both positive. The ship's
        // box becomes x = -300, y = -560, 690 wide and 624 high.
        return Rect2(left, -top, right - left, top + bottom);
    };
    switch (k) {
        case Kind::SHIP: return box(-300.0, 560.0, 390.0, 64.0);
        case Kind::PYRAMID: return box(-452.0, 682.0, 452.0, 2.0);
        case Kind::ARCH: return box(-166.0, 454.0, 166.0, 2.0);
        case Kind::TEMPLE: return box(-382.0, 452.0, 382.0, 2.0);
        case Kind::GEARS: return box(-350.0, 710.0, 392.0, 2.0);
        case Kind::CRYSTALS: return box(-300.0, 500.0, 260.0, 2.0);
        case Kind::VOLCANO: return box(-522.0, 1120.0, 522.0, 2.0);
        case Kind::TORII: return box(-212.0, 432.0, 212.0, 2.0);
        case Kind::PAGODA: return box(-183.0, 576.0, 183.0, 2.0);
        case Kind::BAOBAB: return box(-190.0, 515.0, 75.0, 2.0);
        case Kind::CABIN: return box(-187.0, 360.0, 187.0, 2.0);
        default: return {};
    }
}

// Can be called again to change the kind: processing is switched on or off to suit the new one,
// and a redraw is queued, which is the one request a still kind gets from this class. _t runs on
// from its old value.
void Landmark::build(Kind k, Vec2 pos, double scale, const Color& t) {
    kind = k;
    tint = t;
    set_position(pos);
    set_scale({scale, scale});
    // Depends on the place alone, so a track looks the same on each load while neighbours move out
    // of step. At x = 1000 the product is 11 and the seed about 4.72; places about 571 px apart
    // share a phase. A negative x gives a negative seed, which the sines accept.
    _seed = std::fmod(pos.x * 0.011, TAU);
    set_z_index(DRAW_LAYER);
    set_process_enabled(is_animated(kind));
    queue_redraw();
}

// The clock runs on while the piece is off screen and only the redraw is saved, so the motion has
// moved on by the right amount when the piece comes back into view.
void Landmark::process(double delta) {
    _t += delta;
    if (TrackArt::on_screen(*this, extent(kind))) queue_redraw();
}

// Multiplies channel by channel, so a white tint changes nothing and a tint can darken a colour
// channel but, up to 1, never brighten it.
Color Landmark::_c(const Color& c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a}; }

void Landmark::_poly(std::span<const Vec2> points, const Color& fill, const Color& outline, double width) {
    // The fill comes first, so the outline, centred on the same points, stays visible over its
    // edge. Both colours are tinted in here; callers must pass them raw or the tint would count
    // twice.
    draw_polygon(points, _c(fill), {.antialiased = true, .fill_folds = true});
    _line(points, outline, width, true);
}

void Landmark::_line(std::span<const Vec2> points, const Color& color, double width, bool closed) {
    draw_polyline(points, _c(color), {.width = width, .joint = LineJoint::ROUND, .closed = closed, .antialiased = true});
}

void Landmark::draw() {
    switch (kind) {
        case Kind::SHIP: _draw_ship(); break;
        case Kind::PYRAMID: _draw_pyramid(); break;
        case Kind::ARCH: _draw_arch(); break;
        case Kind::TEMPLE: _draw_temple(); break;
        case Kind::GEARS: _draw_gears(); break;
        case Kind::CRYSTALS: _draw_crystals(); break;
        case Kind::VOLCANO: _draw_volcano(); break;
        case Kind::TORII: _draw_torii(); break;
        case Kind::PAGODA: _draw_pagoda(); break;
        case Kind::BAOBAB: _draw_baobab(); break;
        case Kind::CABIN: _draw_cabin(); break;
        default: break;  // a world prop's kind, or none
    }
}

// ---- The wreck ----

void Landmark::_draw_ship() {
    using namespace ship;
    // Swings 4 px either way, about once in 7.9 s. Just the masts and sails receive it; the hull
    // stands still.
    const double sway = 4.0 * std::sin(0.8 * _t + _seed);
    // Four props hold the keel, which lies 30 px in the ground.
    for (const double x : {-200.0, -70.0, 70.0, 200.0}) {
        // The props splay outward from the keel, and the hull painted afterwards hides their upper
        // ends. Here, as in other beams below, a wide dark stroke under a narrower one makes the
        // outline: 14 against 9 leaves 2.5 px a side.
        const Vec2 beam[] = {{x, -10.0}, {x + (x < 0.0 ? -34.0 : 34.0), 62.0}};
        _line(beam, EDGE, 14.0);
        _line(beam, DARK, 9.0);
    }
    const Vec2 hull[] = {{-300.0, -DECK - 25.0}, {-240.0, -DECK},    {280.0, -DECK},    {340.0, -DECK - 18.0},
                         {380.0, -DECK - 45.0},  {345.0, -110.0},    {300.0, -40.0},    {230.0, 10.0},
                         {120.0, 30.0},          {-120.0, 30.0},     {-220.0, 5.0},     {-275.0, -60.0},
                         {-295.0, -130.0}};
    _poly(hull, WOOD, EDGE, 4.0);
    for (int k = 0; k < 6; ++k) {
        // Rows run from y = -128 to y = 2, all between the hull's top and its bottom at 30, so
        // span_at() finds a crossing for each; the ends are then pulled in by 6 px to stay off the
        // outline.
        const double y = -DECK + 22.0 + 26.0 * k;
        const auto [lo, hi] = span_at(hull, y);
        const Vec2 plank[] = {{lo + 6.0, y}, {hi - 6.0, y}};
        _line(plank, DARK, 3.0);
    }
    for (int k = 0; k < 5; ++k) {
        const Vec2 at{-180.0 + 90.0 * k, -105.0};
        draw_circle(at, 13.0, _c(EDGE), true);
        draw_circle(at, 9.0, _c(GLASS), true);
    }
    for (int k = 0; k < 9; ++k) {
        const double x = -250.0 + 62.0 * k;
        const auto [lo, hi] = span_at(hull, -12.0 + 10.0 * std::sin(1.7 * k));
        // Drops a patch whose centre is outside the hull or within 10 px of its side at that
        // height. The first, at x = -250 and y = -12, goes because the hull starts there at about
        // -234. The sine spreads the patches over 20 px of height.
        if (x < lo + 10.0 || x > hi - 10.0) continue;
        draw_polygon(ellipse<12>({x, -12.0 + 10.0 * std::sin(1.7 * k)}, 16.0 + 6.0 * (k % 3), 7.0), _c(MOSS),
                     {.antialiased = true});
    }
    // Drawn after the hull, so the mast feet stand in front of the deck line, and before the rail,
    // which then passes in front of them.
    _draw_ship_mast(-90.0, 400.0, sway);
    _draw_ship_mast(120.0, 340.0, sway);
    // The deck rail and the bowsprit.
    const Vec2 rail[] = {{-290.0, -DECK - 40.0}, {-240.0, -DECK - 22.0}, {280.0, -DECK - 22.0}, {340.0, -DECK - 40.0}};
    _line(rail, DARK, 4.0);
    for (double x = -230.0; x < 280.0; x += 46.0) {
        const Vec2 post[] = {{x, -DECK}, {x, -DECK - 22.0}};
        _line(post, DARK, 3.0);
    }
    const Vec2 bowsprit[] = {{330.0, -DECK - 30.0}, {378.0, -DECK - 70.0}};
    _line(bowsprit, EDGE, 7.0);
    _line(bowsprit, DARK, 4.0);
    // A lantern hangs at the stern.
    const Vec2 hook[] = {{-270.0, -DECK - 60.0}, {-270.0, -DECK - 38.0}};
    _line(hook, EDGE, 2.0);
    TrackArt::glow(*this, {-270.0, -DECK - 28.0}, 32.0, LANTERN.with_alpha(0.14));
    draw_circle({-270.0, -DECK - 28.0}, 11.0, _c(LANTERN), true);
    // The anchor chain from the bow and the anchor's fluke.
    for (int k = 0; k < 7; ++k) {
        // Dividing by 6.0 puts the seventh link exactly on the end point; an integer 6 would leave
        // the share at 0 for the first six links.
        const Vec2 link = lerp(Vec2{318.0, -112.0}, Vec2{352.0, -10.0}, k / 6.0);
        draw_ring(link, 5.0, _c(EDGE), 3.0, true);
    }
    // With y downward, angles between 0 and PI lie below the centre, so this arc is a cup open at
    // the top.
    draw_arc({352.0, -14.0}, 16.0, 0.15 * PI, 0.85 * PI, _c(EDGE), 5.0, true);
}

void Landmark::_draw_ship_mast(double x, double height, double sway) {
    using namespace ship;
    const Vec2 foot{x, -DECK};
    // The mast top takes 0.3 of the sway while the foot stays fixed, so the mast bends by 1.2 px
    // at most.
    const Vec2 top{x + 0.3 * sway, -DECK - height};
    const Vec2 mast[] = {foot, top};
    _line(mast, EDGE, 12.0);
    _line(mast, DARK, 7.0);
    const Vec2 yard = lerp(foot, top, 0.78);
    const double drop = 0.5 * height;
    // The upper corners are fixed to the yard and the two lowest points add the full sway, so the
    // cloth swings from its top. A 400 px mast has its yard at y = -462 and a drop of 200, which
    // ends the sail at -262, clear of the deck.
    const Vec2 sail[] = {yard + Vec2{-112.0, 4.0},         yard + Vec2{112.0, 4.0},
                         yard + Vec2{122.0, 0.35 * drop},  yard + Vec2{100.0 + sway, drop},
                         yard + Vec2{-96.0 + sway, drop - 8.0}, yard + Vec2{-120.0, 0.4 * drop}};
    _poly(sail, SAIL, EDGE, 3.0);
    // The lower edge moves by half the sway because it sits part of the way down the cloth;
    // without that the patch would slide across the sail.
    const Vec2 patch[] = {yard + Vec2{20.0, 0.45 * drop}, yard + Vec2{62.0, 0.4 * drop},
                          yard + Vec2{70.0 + 0.5 * sway, 0.75 * drop}, yard + Vec2{28.0 + 0.5 * sway, 0.8 * drop}};
    draw_polygon(patch, _c(Color{0.22, 0.35, 0.4}), {.antialiased = true});
    const Vec2 spar[] = {yard + Vec2{-120.0, 0.0}, yard + Vec2{120.0, 0.0}};
    _line(spar, EDGE, 8.0);
    _line(spar, DARK, 4.0);
    for (const double to : {-180.0, 170.0, 90.0}) {
        const Vec2 rope[] = {top, {x + to, -DECK - 20.0}};
        _line(rope, EDGE.with_alpha(0.85), 2.0);
    }
}

// ---- Stone works ----

void Landmark::_draw_pyramid() {
    constexpr Color SAND{0.86, 0.7, 0.42};
    constexpr Color SHADE{0.7, 0.54, 0.3};
    constexpr Color EDGE{0.3, 0.18, 0.06};
    constexpr double HEIGHT = 620.0, HALF = 450.0;
    constexpr int COURSES = 9;
    const double course = HEIGHT / COURSES;
    for (int c = 0; c < COURSES; ++c) {
        // The cast keeps the division from being an integer one, which would give 0 and make the
        // courses equally wide. The half width falls by 50 px a course, from 450 to 50.
        const double half = HALF * (1.0 - static_cast<double>(c) / COURSES);
        const double y = -course * (c + 1);
        const Rect2 block(-half, y, 2.0 * half, course);
        draw_rect(block, _c(c % 2 == 1 ? SAND.darkened(0.06) : SAND));
        // A translucent layer over the right half gives the shaded face. It goes before the joints
        // and the outline so as not to dull them.
        draw_rect(Rect2(0.0, y, half, course), _c(SHADE.with_alpha(0.55)));
        // Joints are counted from the left end, which moves in 50 px per course against a spacing
        // of 70, so they do not line up from one course to the next.
        for (double x = -half + 70.0; x < half - 10.0; x += 70.0) {
            const Vec2 joint[] = {{x, y}, {x, y + course}};
            _line(joint, EDGE.with_alpha(0.6), 2.0);
        }
        draw_rect(block, _c(EDGE), false, 2.5, true);
    }
    // HALF / COURSES is the half width of the top course, 50 px, so the cap overhangs it by 6 px
    // on both sides and follows if either constant changes.
    const Vec2 cap[] = {{-HALF / COURSES - 6.0, -HEIGHT}, {HALF / COURSES + 6.0, -HEIGHT}, {0.0, -HEIGHT - 60.0}};
    _poly(cap, Color{1.0, 0.82, 0.3}, EDGE, 3.0);
    const Vec2 door[] = {{-44.0, 0.0}, {-44.0, -92.0}, {-26.0, -114.0}, {0.0, -120.0},
                         {26.0, -114.0}, {44.0, -92.0}, {44.0, 0.0}};
    draw_polygon(door, _c(Color{0.1, 0.07, 0.05}), {.antialiased = true});
    for (const double x : {-90.0, 90.0}) torch(*this, {x, -62.0}, 10.0, Color{1.0, 0.7, 0.2, 0.9}, 34.0);
}

void Landmark::_draw_arch() {
    constexpr Color STONE{0.55, 0.58, 0.55};
    constexpr Color EDGE{0.08, 0.1, 0.1};
    constexpr Color VINE{0.2, 0.45, 0.3};
    for (const double x : {-120.0, 120.0}) {
        const Vec2 column[] = {{x - 32.0, 0.0}, {x - 26.0, -330.0}, {x + 26.0, -330.0}, {x + 32.0, 0.0}};
        _poly(column, STONE, EDGE, 3.0);
        for (int k = 1; k <= 5; ++k) {
            const double y = -55.0 * k;
            // Follows the column's taper from 32 px at the ground to 26 at a height of 330, so
            // that a joint ends on the sides: the third, at 165, is 29 px to either side.
            const double half = 32.0 - 6.0 * (55.0 * k / 330.0);
            const Vec2 joint[] = {{x - half, y}, {x + half, y}};
            _line(joint, EDGE.with_alpha(0.7), 2.0);
        }
        const Vec2 capital[] = {{x - 44.0, -330.0}, {x + 44.0, -330.0}, {x + 40.0, -362.0}, {x - 40.0, -362.0}};
        _poly(capital, STONE.lightened(0.08), EDGE, 3.0);
    }
    // The arch has lost a block near its crown; a stub of the far side still stands.
    const Vec2 centre{0.0, -312.0};
    // Angles from PI to TAU run over the top, from the left column to the right one. The dark arc
    // is 40 wide and the stone 32, which leaves a 4 px edge; the stone also stops 0.01 rad early,
    // about 1.2 px, to close the edge at the ends.
    draw_arc(centre, 120.0, PI, 1.68 * PI, _c(EDGE), 40.0, true);
    draw_arc(centre, 120.0, PI + 0.01, 1.68 * PI - 0.01, _c(STONE), 32.0, true);
    draw_arc(centre, 120.0, 1.8 * PI, TAU, _c(EDGE), 40.0, true);
    draw_arc(centre, 120.0, 1.8 * PI + 0.01, TAU - 0.01, _c(STONE), 32.0, true);
    for (int k = 0; k < 7; ++k) {
        const double x = -96.0 + 32.0 * k;
        // Uses the seed without the clock: vines hang differently from arch to arch but do not
        // move.
        const double tip = 8.0 * std::sin(k + _seed);
        const Vec2 vine[] = {{x, -362.0 - 6.0 * (k % 2)}, {x + 0.5 * tip + 3.0, -306.0}, {x + tip, -250.0 - 10.0 * (k % 3)}};
        _line(vine, VINE, 5.0);
    }
}

void Landmark::_draw_temple() {
    constexpr Color STONE{0.5, 0.55, 0.45};
    constexpr Color EDGE{0.07, 0.1, 0.06};
    constexpr Color MOSS{0.25, 0.5, 0.2, 0.85};
    constexpr double TIER = 70.0;
    for (int s = 0; s < 5; ++s) {
        const double half = 380.0 - 60.0 * s;
        const double y = -TIER * (s + 1);
        const Rect2 tier(-half, y, 2.0 * half, TIER);
        draw_rect(tier, _c(s % 2 == 1 ? STONE.darkened(0.04) : STONE));
        for (double x = -half + 76.0; x < half - 10.0; x += 76.0) {
            const Vec2 joint[] = {{x + 38.0 * (s % 2), y + 10.0}, {x + 38.0 * (s % 2), y + TIER}};
            _line(joint, EDGE.with_alpha(0.55), 2.0);
        }
        draw_rect(tier, _c(EDGE), false, 3.0, true);
        // Comes after the outline, so the moss hides the lower part of the tier's top line.
        draw_rect(Rect2(-half, y, 2.0 * half, 10.0), _c(MOSS));
    }
    // Its foot is at y = -350, the top of the fifth tier (5 times TIER), and has to be moved if
    // the tiers change.
    const Rect2 shrine(-60.0, -450.0, 120.0, 100.0);
    draw_rect(shrine, _c(STONE.lightened(0.05)));
    draw_rect(shrine, _c(EDGE), false, 3.0, true);
    for (const double x : {-26.0, 26.0}) draw_circle({x, -412.0}, 11.0, _c(EDGE), true);
    const Vec2 mouth[] = {{-24.0, -376.0}, {-8.0, -370.0}, {8.0, -370.0}, {24.0, -376.0}};
    _line(mouth, EDGE, 4.0);
    // Varies from 0.6 to 1.0, so the flame's radius goes from 8.4 to 14 px while its glow stays at
    // 40.
    const double flick = 0.8 + 0.2 * std::sin(9.0 * _t);
    for (const double x : {-300.0, 300.0}) {
        const Vec2 post[] = {{x, -70.0}, {x, -150.0}};
        _line(post, EDGE, 12.0);
        _line(post, Color{0.35, 0.24, 0.14}, 7.0);
        torch(*this, {x, -160.0}, 14.0 * flick, Color{1.0, 0.6, 0.15, 0.95}, 40.0);
    }
}

// ---- Machines and nature ----

void Landmark::_draw_gears() {
    constexpr Color BRASS{0.72, 0.5, 0.22};
    constexpr Color EDGE{0.12, 0.07, 0.03};
    struct Gear {
        Vec2 centre;
        double r;
        int teeth;
        double turn;
    };
    // The side gears have the opposite sign and so turn against the middle one. They overlap it
    // and are later in the list, so they are painted over its rim.
    constexpr Gear GEARS[] = {{{0.0, -260.0}, 190.0, 12, 1.0}, {{250.0, -170.0}, 120.0, 9, -1.55},
                              {{-230.0, -150.0}, 100.0, 8, -1.2}};
    for (const Gear& g : GEARS) {
        const double angle = 0.5 * _t * g.turn;
        const double pitch = TAU / g.teeth;
        for (int j = 0; j < g.teeth; ++j) {
            const double a = angle + pitch * j;
            const auto polar = [&](double da, double radius) { return g.centre + Vec2::from_angle(a + da) * radius; };
            // Tooth angles are shares of the pitch, which keeps gaps between teeth at any count.
            // With 12 teeth the pitch is 30 degrees, the tooth 16.8 wide at its root and 10.2 at
            // its tip. The root starts at 0.92 of the radius so that the disc drawn next covers
            // it.
            const Vec2 tooth[] = {polar(-0.28 * pitch, 0.92 * g.r), polar(-0.17 * pitch, 1.16 * g.r),
                                  polar(0.17 * pitch, 1.16 * g.r), polar(0.28 * pitch, 0.92 * g.r)};
            _poly(tooth, BRASS, EDGE, 3.0);
        }
        draw_circle(g.centre, g.r, _c(EDGE), true);
        draw_circle(g.centre, g.r - 4.0, _c(BRASS), true);
        draw_ring(g.centre, 0.62 * g.r, _c(BRASS.darkened(0.25)), 0.09 * g.r, true);
        for (int k = 0; k < 4; ++k) {
            const Vec2 spoke[] = {g.centre, g.centre + Vec2::from_angle(angle + 0.5 * PI * k) * (0.9 * g.r)};
            _line(spoke, BRASS.darkened(0.25), 0.1 * g.r);
        }
        draw_circle(g.centre, 0.16 * g.r, _c(EDGE), true);
    }
    for (const double x : {-120.0, 90.0, 180.0}) {
        // Ranges from 20 to 120 px. The x term shifts the phase, so the three pistons rise at
        // different times.
        const double ph = 70.0 + 50.0 * std::sin(2.2 * _t + 0.02 * x);
        // Top and height change together, which keeps the foot on the ground at y = 0; the cap
        // below sits on the moving top.
        const Rect2 body(x - 14.0, -(ph + 40.0), 28.0, ph + 40.0);
        draw_rect(body, _c(Color{0.35, 0.37, 0.4}));
        draw_rect(body, _c(EDGE), false, 2.5, true);
        const Rect2 cap(x - 22.0, -(ph + 54.0), 44.0, 14.0);
        draw_rect(cap, _c(Color{0.55, 0.57, 0.6}));
        draw_rect(cap, _c(EDGE), false, 2.5, true);
    }
    for (int k = 0; k < 5; ++k) {
        // Puffs rise at 40 px/s and wrap after 250 px, every 6.25 s. Steps of 50 for five puffs
        // fill the 250 evenly, so the column has no gap.
        const Vec2 at{-200.0 + 100.0 * k + 12.0 * std::sin(_t + k), -(430.0 + posmod(40.0 * _t + 50.0 * k, 250.0))};
        TrackArt::glow(*this, at, 18.0 + 5.0 * (k % 3), Color{0.85, 0.85, 0.85, 0.16});
    }
}

void Landmark::_draw_crystals() {
    constexpr Color VIOLET{0.65, 0.45, 1.0};
    constexpr Color CYAN{0.35, 0.85, 1.0};
    constexpr Color OUTLINE{0.06, 0.04, 0.16};
    struct Crystal {
        double x, h, w;
        Color color;
    };
    constexpr Crystal CRYSTALS[] = {{-150.0, 330.0, 46.0, VIOLET}, {-40.0, 470.0, 58.0, CYAN},
                                    {90.0, 380.0, 50.0, VIOLET},  {200.0, 260.0, 38.0, CYAN},
                                    {-250.0, 220.0, 34.0, CYAN}};
    const double pulse = 0.5 + 0.5 * std::sin(1.6 * _t + _seed);
    for (const Crystal& c : CRYSTALS) {
        // The glow grows by up to 20 px and its alpha from 0.07 to 0.12 with the same pulse. Being
        // inside the loop, it also falls on crystals already drawn.
        TrackArt::glow(*this, {c.x, -0.5 * c.h}, 0.5 * c.h + 20.0 * pulse, c.color.with_alpha(0.07 + 0.05 * pulse));
        const Vec2 lf{c.x - c.w, 0.0}, rf{c.x + c.w, 0.0}, base{c.x, 0.0}, tip{c.x, -c.h};
        const Vec2 ls{c.x - 0.85 * c.w, -0.7 * c.h}, rs{c.x + 0.85 * c.w, -0.7 * c.h};
        // The two halves share the line from base to tip, and their light and dark fills make it
        // read as a ridge. The outline below leaves base out, as it lies on the straight foot.
        const Vec2 left[] = {lf, ls, tip, base};
        const Vec2 right[] = {base, tip, rs, rf};
        draw_polygon(left, _c(c.color.lightened(0.25)), {.antialiased = true});
        draw_polygon(right, _c(c.color.darkened(0.15)), {.antialiased = true});
        const Vec2 outline[] = {lf, ls, tip, rs, rf};
        _line(outline, OUTLINE, 3.0, true);
        draw_line({c.x - 0.55 * c.w, -0.08 * c.h}, {c.x - 0.5 * c.w, -0.66 * c.h}, Color::WHITE.with_alpha(0.5), 3.0,
                  true);
    }
}

void Landmark::_draw_volcano() {
    constexpr Color ROCK{0.2, 0.15, 0.15};
    constexpr Color EDGE{0.05, 0.03, 0.03};
    constexpr Color LAVA{1.0, 0.45, 0.1};
    // Runs from 0.3 to 1.0 and serves as alpha for both the crater and the streams, so they
    // brighten together.
    const double glow = 0.65 + 0.35 * std::sin(1.8 * _t + _seed);
    const Vec2 cone[] = {{-520.0, 0.0},  {-330.0, -190.0}, {-170.0, -390.0}, {-60.0, -560.0},
                         {60.0, -560.0}, {170.0, -390.0},  {330.0, -190.0},  {520.0, 0.0}};
    // Lit toward its crater, darker at its foot, with gullies down its flanks.
    Color shade[std::size(cone)];
    for (std::size_t i = 0; i < std::size(cone); ++i) {
        // One colour per cone point, already tinted. The blend is 0 at the crater (y = -560),
        // giving the lighter rock, and 1 at the foot (y = 0), giving the darker; at y = -190 it is
        // about 0.66.
        shade[i] = _c(ROCK.lightened(0.14).lerp(ROCK.darkened(0.3), 1.0 + cone[i].y / 560.0));
    }
    draw_polygon(cone, shade, {.antialiased = true});
    for (int k = 0; k < 6; ++k) {
        const double side = k < 3 ? -1.0 : 1.0;
        const double share = 0.3 + 0.22 * (k % 3);  // of the flank's half width
        Vec2 gully[3];
        const double heights[] = {-520.0 + 30.0 * (k % 2), -300.0, -30.0};
        // Scales the cone's half width at each height, so a gully follows the flank. At y = -300
        // the half width is 242, and a share of 0.3 puts the point 72.6 px out. Using the right
        // crossing for both sides relies on the cone being symmetric.
        for (int j = 0; j < 3; ++j) gully[j] = {side * share * span_at(cone, heights[j]).second, heights[j]};
        _line(gully, ROCK.darkened(0.45).with_alpha(0.7), 5.0);
    }
    _line(cone, EDGE, 4.0, true);
    draw_polygon(ellipse<20>({0.0, -556.0}, 58.0, 12.0), Color{1.0, 0.5, 0.1, glow}, {.antialiased = true});
    for (int k = 0; k < 5; ++k) {
        const double x = -160.0 + 80.0 * k;
        const Vec2 stream[] = {{0.3 * x, -520.0}, {0.6 * x + 20.0 * std::sin(k), -380.0}, {x, -220.0}};
        // Calls draw_polyline directly because _line() would tint the lava.
        draw_polyline(stream, LAVA.with_alpha(0.55 * glow), {.width = 5.0, .joint = LineJoint::ROUND, .antialiased = true});
    }
    for (int k = 0; k < 6; ++k) {
        // Share of the climb, from 0 up to 1 in about 8.3 s. The smoke's alpha reaches 0 as u
        // nears 1, so the jump back to the crater is not seen.
        const double u = posmod(0.12 * _t + 0.17 * k, 1.0);
        const Vec2 at{40.0 * std::sin(0.4 * _t + k) + 22.0 * (k - 3), -(560.0 + 420.0 * u)};
        TrackArt::glow(*this, at, 40.0 + 90.0 * u, Color{0.22, 0.2, 0.2, 0.5 * (1.0 - u)});
    }
}

// ---- Buildings of the east ----

void Landmark::_draw_torii() {
    constexpr Color RED{0.85, 0.15, 0.1};
    constexpr Color DARK{0.12, 0.05, 0.05};
    for (const double x : {-110.0, 110.0}) {
        const Rect2 pillar(x - 18.0, -360.0, 36.0, 360.0);
        draw_rect(pillar, _c(RED));
        draw_rect(pillar, _c(DARK), false, 3.0, true);
        draw_rect(Rect2(x - 22.0, -26.0, 44.0, 26.0), _c(DARK));
    }
    const Vec2 lower[] = {{-160.0, -360.0}, {160.0, -360.0}, {190.0, -400.0}, {-190.0, -400.0}};
    _poly(lower, RED, DARK, 3.0);
    const Vec2 top[] = {{-190.0, -400.0}, {190.0, -400.0}, {210.0, -430.0}, {-210.0, -430.0}};
    _poly(top, Color{0.12, 0.1, 0.1}, DARK, 3.0);
    // Drawn last so that it crosses in front of both pillars.
    const Rect2 tie(-150.0, -320.0, 300.0, 22.0);
    draw_rect(tie, _c(RED));
    draw_rect(tie, _c(DARK), false, 3.0, true);
}

void Landmark::_draw_pagoda() {
    constexpr Color WALL{0.9, 0.85, 0.75};
    constexpr Color ROOF{0.25, 0.3, 0.4};
    constexpr Color DARK{0.1, 0.08, 0.08};
    for (int f = 0; f < 4; ++f) {
        // Storeys are 120 px apart and narrow by 30 per floor. A roof reaches 122 px above its
        // floor, so the next wall, drawn later, covers its top 2 px and leaves no gap; the fourth
        // roof ends at 482, where the spire starts.
        const double w = 190.0 - 30.0 * f;
        const double floor = 120.0 * f;
        const Rect2 wall(-0.6 * w, -(floor + 90.0), 1.2 * w, 90.0);
        draw_rect(wall, _c(WALL));
        draw_rect(wall, _c(DARK), false, 3.0, true);
        for (const double x : {-0.36 * w, 0.0, 0.36 * w}) {
            draw_rect(Rect2(x - 0.09 * w, -(floor + 66.0), 0.18 * w, 44.0), _c(Color{0.5, 0.15, 0.1}));
        }
        // The eaves turn up at their tips.
        const Vec2 roof[] = {{-0.95 * w, -(floor + 96.0)}, {-0.86 * w, -(floor + 90.0)}, {0.86 * w, -(floor + 90.0)},
                             {0.95 * w, -(floor + 96.0)},  {0.6 * w, -(floor + 122.0)},  {-0.6 * w, -(floor + 122.0)}};
        _poly(roof, ROOF, DARK, 3.0);
    }
    const Vec2 spire[] = {{0.0, -482.0}, {0.0, -560.0}};
    _line(spire, DARK, 8.0);
    draw_circle({0.0, -566.0}, 8.0, _c(Color{1.0, 0.8, 0.2}), true);
}

void Landmark::_draw_baobab() {
    constexpr Color BARK{0.5, 0.38, 0.3};
    constexpr Color DARK{0.15, 0.1, 0.07};
    const Vec2 trunk[] = {{-70.0, 0.0},  {-72.0, -60.0}, {-68.0, -150.0}, {-54.0, -250.0}, {-40.0, -340.0},
                          {40.0, -340.0}, {54.0, -250.0}, {68.0, -150.0},  {72.0, -60.0},  {70.0, 0.0}};
    _poly(trunk, BARK, DARK, 4.0);
    for (int k = 0; k < 5; ++k) {
        // The angles run from -2.4 to -0.2, where the sine is negative, so the five branches lean
        // left. extent() counts on this with 190 px on the left and 75 on the right; widen it if a
        // branch is to go the other way.
        const double a = -2.4 + 0.55 * k;
        const Vec2 from{30.0 * std::sin(a), -330.0};
        const Vec2 to{150.0 * std::sin(a), -(430.0 + 40.0 * std::cos(a))};
        const Vec2 branch[] = {from, to};
        _line(branch, DARK, 12.0);
        _line(branch, BARK, 7.0);
        // Covers the outer end of its branch; the next branch may still pass over this ball of
        // leaves.
        draw_circle(to, 42.0, _c(Color{0.35, 0.5, 0.2}), true);
    }
    draw_circle({0.0, -430.0}, 50.0, _c(Color{0.4, 0.55, 0.22}), true);
}

void Landmark::_draw_cabin() {
    constexpr Color WOOD{0.45, 0.28, 0.15};
    constexpr Color DARK{0.12, 0.07, 0.04};
    const Rect2 wall(-150.0, -150.0, 300.0, 150.0);
    draw_rect(wall, _c(WOOD));
    for (int k = 1; k <= 6; ++k) {
        const Vec2 log[] = {{-150.0, -25.0 * k + 2.0}, {150.0, -25.0 * k + 2.0}};
        _line(log, DARK, 3.0);
    }
    draw_rect(wall, _c(DARK), false, 3.0, true);
    const Vec2 roof[] = {{-185.0, -150.0}, {185.0, -150.0}, {0.0, -250.0}};
    _poly(roof, Color{0.55, 0.2, 0.12}, DARK, 3.0);
    const Rect2 door(40.0, -90.0, 48.0, 90.0);
    draw_rect(door, _c(Color{0.25, 0.14, 0.08}));
    draw_rect(door, _c(DARK), false, 3.0, true);
    const Rect2 window(-96.0, -112.0, 50.0, 46.0);
    draw_rect(window, _c(Color{1.0, 0.82, 0.4, 0.9}));
    draw_rect(window, _c(DARK), false, 3.0, true);
    const Vec2 bars[] = {{-71.0, -112.0}, {-71.0, -66.0}};
    _line(bars, DARK, 3.0);
    // Drawn after the roof, with its foot at y = -170 inside the roof's slope, so that it seems to
    // rise out of it.
    const Rect2 chimney(-110.0, -240.0, 26.0, 70.0);
    draw_rect(chimney, _c(Color{0.35, 0.3, 0.3}));
    draw_rect(chimney, _c(DARK), false, 3.0, true);
    for (int k = 0; k < 3; ++k) {
        const double u = posmod(0.2 * _t + 0.33 * k, 1.0);
        // x = -97 is the middle of the chimney and the climb starts at its top, y = -240. A puff
        // grows and fades over 5 s, and its alpha is near 0 when it starts again.
        const Vec2 at{-97.0 + 8.0 * std::sin(_t + k), -(240.0 + 90.0 * u)};
        TrackArt::glow(*this, at, 10.0 + 14.0 * u, Color{0.8, 0.8, 0.8, 0.45 * (1.0 - u)});
    }
}

}  // namespace zk

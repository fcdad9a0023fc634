/*
 * Builds a raised deck as one-way collision boxes and draws it as steel or as a rope bridge.
 * build() keeps the world span, copies the ground under it and puts the body's origin at the
 * deck's centre; the drawing code works in that local frame and gets ground heights through
 * _ground_local. The exit drop found in build() decides both the ramp's collision and its picture,
 * so the two agree. Nothing is drawn correctly until build() has set the position and the points.
 */
#include "tracks/UpperRoute.h"

#include "core/PhysLayers.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// The origin lies on the deck's middle line, so its top is at -HALF_THICK and its underside at
// +HALF_THICK.
constexpr double HALF_THICK = 0.5 * UpperRoute::THICKNESS;
// How far beyond the deck its drawing reaches the ground: bridge towers and anchor pegs.
constexpr double GROUND_REACH = 220.0;

constexpr Color DECK_EDGE{0.07, 0.08, 0.12};
constexpr Color DECK_STEEL{0.28, 0.3, 0.36};
constexpr Color BRACE{0.2, 0.22, 0.27};
constexpr Color PIER{0.4, 0.41, 0.45};
constexpr Color FOOTING{0.34, 0.35, 0.38};
constexpr Color STRIPE_DARK{0.12, 0.12, 0.15};
constexpr Color STRIPE_YELLOW{1.0, 0.78, 0.15};
constexpr Color GRATING{0.12, 0.13, 0.17};
constexpr Color TOP_LIGHT{0.75, 0.78, 0.85};

constexpr Color ROPE_EDGE{0.1, 0.06, 0.03};
constexpr Color WOOD{0.58, 0.4, 0.22};
constexpr Color ROPE{0.72, 0.6, 0.38};
constexpr Color STONE{0.46, 0.44, 0.4};
constexpr double TOWER_HEIGHT = 170.0;
constexpr double CABLE_SAG = 118.0;

}  // namespace

void UpperRoute::build(double deck_x0, double deck_x1, double y, std::span<const Vec2> ground_points,
                       bool with_visual) {
    x0 = deck_x0;
    x1 = deck_x1;
    top_y = y;
    _with_visual = with_visual;
    // Keeps ground past both ends because drawing looks there too. The rope pegs stand 26 + 150 =
    // 176 px beyond the deck, so GROUND_REACH must stay above that.
    const std::span<const Vec2> over =
        TrackProfile::covering(ground_points, x0 - GROUND_REACH, x1 + EXIT_RUN + GROUND_REACH);
    _points.assign(over.begin(), over.end());
    const double exit_ground = TrackProfile::height_at(_points, x1 + EXIT_RUN);
    // y grows downward: a deck top at 300 over ground at 420 gives a drop of 120, enough for a
    // ramp. It must be set before has_exit_ramp() is asked below.
    _exit_drop = exit_ground - top_y;

    // Has to come before the ramp's shape, whose end points are taken relative to position().
    set_position({0.5 * (x0 + x1), top_y + HALF_THICK});
    set_collision_layer(PhysLayers::TERRAIN);
    set_collision_mask(0);
    set_tag(SURFACE_TAG);
    set_friction(1.0);
    set_bounce(0.0);
    set_z_index(DRAW_LAYER);
    // Lets build() run again without piling new shapes on the old ones.
    clear_shapes();
    add_shape(Shape2D::one_way_rect({x1 - x0, THICKNESS}, ONE_WAY_MARGIN));
    if (has_exit_ramp()) {
        // Its centre line runs from the deck's middle line at x1 to as far under the ground.
        const Vec2 from = Vec2{x1, top_y + HALF_THICK} - position();
        const Vec2 to = Vec2{x1 + EXIT_RUN, exit_ground + HALF_THICK} - position();
        // The box is as long as the slope, centred halfway along it and turned to match. A drop of
        // 120 over 520 px gives a length of about 534 and an angle of about 0.23 radians.
        add_shape(Shape2D::one_way_rect({(to - from).length(), THICKNESS}, ONE_WAY_MARGIN, (from + to) * 0.5,
                                        std::atan2(_exit_drop, EXIT_RUN)));
    }
    queue_redraw();
}

double UpperRoute::_ground_local(double world_x) const {
    return TrackProfile::height_at(_points, world_x) - position().y;
}

void UpperRoute::draw() {
    if (!_with_visual) return;
    // The choice affects only the picture; build() gives both kinds the same shapes.
    if (rope) {
        _draw_rope_bridge();
    } else {
        _draw_steel();
    }
}

void UpperRoute::_draw_steel() {
    const double half = 0.5 * (x1 - x0);
    const double cx = position().x;
    const double top = -HALF_THICK;
    const double under = HALF_THICK;

    // Posts begin half a gap in: a 600 px deck has them at 110, 330 and 550. They are drawn before
    // the plate, which covers their tops.
    for (double x = x0 + 0.5 * POST_GAP; x < x1; x += POST_GAP) {
        const Vec2 foot{x - cx, _ground_local(x)};
        draw_line({x - cx, under}, foot, DECK_EDGE, 9.0);
        draw_line({x - cx, under}, foot, DECK_STEEL, 5.0);
        // Each brace runs to the foot of the next post, so the last post has none.
        if (x + POST_GAP < x1) {
            draw_line({x - cx, under + 6.0}, {x + POST_GAP - cx, _ground_local(x + POST_GAP)}, BRACE, 3.0);
        }
    }
    for (const double px : {x0 + 14.0, x1 - 14.0}) {
        const double bottom = _ground_local(px) + 24.0;
        // Where the ground rises above the underside the height would turn negative, so it stops
        // at 0.
        const Rect2 pier(px - cx - 16.0, under, 32.0, std::max(bottom - under, 0.0));
        draw_rect(pier, PIER);
        draw_rect(pier, DECK_EDGE, false, 2.5);
        const Rect2 footing(px - cx - 26.0, bottom + 1.0 - 11.0, 52.0, 22.0);
        draw_rect(footing, FOOTING);
        draw_rect(footing, DECK_EDGE, false, 2.5);
    }

    const Rect2 plate(-half, top, 2.0 * half, THICKNESS);
    draw_rect(plate, DECK_EDGE);
    draw_rect(plate.grown(-2.0), DECK_STEEL);

    int piece = 0;
    for (double x = -half + 2.0; x < half - 2.0; x += 22.0, ++piece) {
        // Cuts the last stripe to stay inside the rim. A 600 px deck has 596 px to fill, so 27
        // full pieces leave one of 2 px.
        const double w = std::min(22.0, half - 2.0 - x);
        draw_rect(Rect2(x, top + 2.0, w, 5.0), piece % 2 == 0 ? STRIPE_DARK : STRIPE_YELLOW);
    }
    for (double x = -half + 8.0; x <= half - 8.0; x += 14.0) draw_line({x, top + 8.0}, {x, under - 2.0}, GRATING, 2.0);
    draw_line({-half, top}, {half, top}, TOP_LIGHT, 2.0);

    const Vec2 left_wedge[] = {{-half, top}, {-half, under}, {-half - 36.0, under}};
    draw_polygon(left_wedge, DECK_EDGE);
    const Vec2 right_wedge[] = {{half, top}, {half + 36.0, under}, {half, under}};
    draw_polygon(right_wedge, DECK_EDGE);

    if (has_exit_ramp()) {
        const Vec2 from{half, top};
        // top + _exit_drop is the ground's height at x1 + EXIT_RUN in the local frame, so the ramp
        // ends on the surface.
        const Vec2 to{half + EXIT_RUN, top + _exit_drop};
        draw_line(from, to, DECK_EDGE, 18.0);
        draw_line(from, to, DECK_STEEL, 11.0);
        draw_line(from, to, STRIPE_YELLOW, 3.0);
    }
}

void UpperRoute::_draw_rope_bridge() {
    const double half = 0.5 * (x1 - x0);
    const double cx = position().x;
    const double top = -HALF_THICK;
    const double under = HALF_THICK;
    const double tower_top = top - TOWER_HEIGHT;

    for (const double side : {-1.0, 1.0}) {
        const double tx = side * (half + 26.0);
        // _ground_local takes a world x, hence cx is added back. The legs reach 30 px into the
        // ground.
        const double g = _ground_local(cx + tx) + 30.0;
        for (const double dx : {-12.0, 12.0}) {
            draw_line({tx + dx, g}, {tx + dx, tower_top}, ROPE_EDGE, 11.0);
            draw_line({tx + dx, g}, {tx + dx, tower_top}, WOOD.darkened(0.1), 7.0);
        }
        draw_line({tx - 12.0, top - 144.0}, {tx + 12.0, top - 30.0}, ROPE_EDGE, 6.0);
        draw_line({tx + 12.0, top - 144.0}, {tx - 12.0, top - 30.0}, ROPE_EDGE, 6.0);
        const Rect2 cap(tx - 22.0, tower_top - 6.0, 44.0, 12.0);
        draw_rect(cap, WOOD.darkened(0.2));
        draw_rect(cap, ROPE_EDGE, false, 2.0);
        const Rect2 footing(tx - 28.0, g - 14.0, 56.0, 30.0);
        draw_rect(footing, STONE);
        draw_rect(footing, ROPE_EDGE, false, 2.5);
        draw_line({tx - 28.0, g + 1.0}, {tx + 28.0, g + 1.0}, ROPE_EDGE, 1.5);

        const double peg_x = tx + side * 150.0;
        const Vec2 peg{peg_x, _ground_local(cx + peg_x) + 4.0};
        draw_line({tx, tower_top}, peg, ROPE.darkened(0.25), 2.5, true);
        draw_circle(peg, 5.0, ROPE_EDGE);
    }

    // Adds 26 px at each end, so the cable runs between the tower centres.
    const double span = 2.0 * half + 52.0;
    // A parabola: at u = 0 and 1 it is at the tower tops, and at u = 0.5 it hangs the full 118 px,
    // which leaves 52 px above the deck.
    const auto cable_y = [&](double u) { return tower_top + CABLE_SAG * 4.0 * u * (1.0 - u); };
    std::vector<Vec2> cable;
    for (int k = 0; k <= 36; ++k) {
        const double u = k / 36.0;
        cable.emplace_back(-half - 26.0 + u * span, cable_y(u));
    }
    draw_polyline(cable, ROPE_EDGE, StrokeStyle{.width = 6.0, .joint = LineJoint::ROUND, .antialiased = true});
    draw_polyline(cable, ROPE, StrokeStyle{.width = 3.0, .joint = LineJoint::ROUND, .antialiased = true});
    for (double x = -half + 30.0; x < half - 10.0; x += 54.0) {
        // Turns x back into the cable's u, so each hanger ends on the curve. Changing the cable's
        // ends means changing this too.
        draw_line({x, top}, {x, cable_y((x + half + 26.0) / span)}, ROPE.darkened(0.15), 1.8);
    }

    int n = 0;
    for (double x = -half; x < half; x += 24.0, ++n) {
        const Rect2 plank(x, top, std::min(24.0, half - x) - 3.0, THICKNESS);
        // Planks leave a 3 px gap, so a last piece of 3 px or less has no width left and is
        // skipped.
        if (plank.size.x <= 0.0) continue;
        draw_rect(plank, WOOD.lightened(0.06 * (n % 3)));
        draw_rect(plank, ROPE_EDGE, false, 2.0);
    }
    draw_line({-half, top - 34.0}, {half, top - 34.0}, ROPE.darkened(0.2), 2.0);
    for (double x = -half + 60.0; x < half; x += 90.0) {
        draw_line({x, under}, {x + 6.0, under + 34.0}, ROPE.darkened(0.3), 2.0);
    }
}

}  // namespace zk

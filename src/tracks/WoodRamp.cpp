/*
 * Dresses a slice of the track's ground line as a drawn structure. build keeps the ground points
 * inside its range and derives how deep the supports reach; draw then picks one of four figures.
 * They all hang their parts from that same kept line: _h gives the height at one x, _shifted a
 * parallel copy of the line and _band a filled slab between two depths. The figures read the first
 * and last kept points without a check of their own, so the test for two points in draw covers
 * them all.
 */
#include "tracks/WoodRamp.h"

#include "tracks/TrackArt.h"
#include "tracks/TrackProfile.h"

#include <algorithm>

namespace zk {
namespace {

// Comes to 76 px, deep enough for the portholes, whose rims end 34 + 12 = 46 px under the deck.
constexpr double HULL_DEPTH = WoodRamp::THICK + 30.0;
// Comes to 86 px: the lowest course starts at 60 and its joints are 24 long, so they end at 84,
// just inside the wall.
constexpr double WALL_DEPTH = WoodRamp::THICK + 40.0;

struct Trestle {
    static constexpr Color DARK{0.3, 0.18, 0.09};
    static constexpr Color WOOD{0.62, 0.4, 0.2};
    static constexpr Color LIGHT{0.8, 0.58, 0.32};
    static constexpr Color EDGE{0.1, 0.06, 0.03};
};
struct Steel {
    static constexpr Color STEEL{0.34, 0.4, 0.52};
    static constexpr Color DARK{0.14, 0.17, 0.24};
    static constexpr Color RAIL{0.92, 0.38, 0.3};
    static constexpr Color EDGE{0.05, 0.06, 0.1};
};
struct Hull {
    static constexpr Color WOOD{0.34, 0.27, 0.19};
    static constexpr Color DARK{0.17, 0.13, 0.09};
    static constexpr Color EDGE{0.05, 0.06, 0.05};
    static constexpr Color GLASS{0.25, 0.5, 0.55};
    static constexpr Color RIVET{0.72, 0.75, 0.7};
    static constexpr Color WEED{0.2, 0.5, 0.35};
    static constexpr Color DECK{0.52, 0.42, 0.28};
};
struct Masonry {
    static constexpr Color STONE{0.55, 0.52, 0.45};
    static constexpr Color DARK{0.3, 0.28, 0.24};
    static constexpr Color EDGE{0.08, 0.07, 0.05};
    static constexpr Color MOSS{0.25, 0.5, 0.2, 0.9};
    static constexpr Color CAP{0.72, 0.68, 0.58};
};

StrokeStyle stroke(double width) { return {.width = width, .joint = LineJoint::ROUND, .antialiased = true}; }

}  // namespace

// Matches the biome exactly; any other name, an empty one included, gets the wooden trestle.
std::string_view WoodRamp::style_for(std::string_view biome) {
    if (biome == "oceano") return SHIP;
    if (biome == "selva" || biome == "piramide") return STONE;
    return WOOD;
}

// Both limits are inclusive and no point is added at x0 or x1. With ground points at 0, 50 and
// 100, a range of 20 to 100 gives a deck from 50 to 100. The old points are cleared before ground
// is read, so ground must not be a view of top().
void WoodRamp::build(std::span<const Vec2> ground, double x0, double x1) {
    _top.clear();
    for (const Vec2& p : ground) {
        if (x0 <= p.x && p.x <= x1) _top.push_back(p);
    }
    if (_top.size() < 2) return;
    // y grows downwards, so the lowest point has the largest y. A lowest point at 400 puts the
    // feet at 400 + 46 + 90 = 536.
    double lowest = _top.front().y;
    for (const Vec2& p : _top) lowest = std::max(lowest, p.y);
    _base_y = lowest + THICK + FOOT_DROP;
    set_z_index(DRAW_LAYER);
    queue_redraw();
}

double WoodRamp::_h(double x) const { return TrackProfile::height_at(_top, x); }

// The result is the shared scratch line, overwritten by the next call, so use it before asking for
// another shift.
const std::vector<Vec2>& WoodRamp::_shifted(double dy) {
    _line.assign(_top.begin(), _top.end());
    for (Vec2& p : _line) p.y += dy;
    return _line;
}

// The band between two depths under the surface, closed at both ends by an edge line.
void WoodRamp::_band(double from, double to, const Color& color, const Color& edge) {
    // The upper edge needs its own buffer: _shifted fills the scratch line with the lower edge,
    // and draw_band takes both at once.
    _band_points.assign(_top.begin(), _top.end());
    for (Vec2& p : _band_points) p.y += from;
    TrackArt::draw_band(*this, _band_points, _shifted(to), color, color);
    for (const Vec2& end : {_top.front(), _top.back()}) {
        draw_line(end + Vec2{0.0, from}, end + Vec2{0.0, to}, edge, 3.0, true);
    }
}

void WoodRamp::draw() {
    if (_top.size() < 2) return;
    // The coaster flag wins over the style, and a style that is neither ship nor stone falls
    // through to the trestle.
    if (coaster) {
        _draw_coaster();
    } else if (style == SHIP) {
        _draw_hull();
    } else if (style == STONE) {
        _draw_masonry();
    } else {
        _draw_trestle();
    }
}

void WoodRamp::_draw_trestle() {
    using C = Trestle;
    // Beams start half a gap in, so a 600 px deck has them at 75, 225, 375 and 525. They run from
    // the deck's underside to the common base, which makes them longer under high ground. The deck
    // is painted after them and covers their top edges.
    for (double x = _first_x() + 0.5 * BEAM_GAP; x < _last_x(); x += BEAM_GAP) {
        const Rect2 beam(x - 9.0, _h(x) + THICK, 18.0, _base_y - _h(x) - THICK);
        draw_rect(beam, C::DARK);
        draw_rect(beam, C::EDGE, false, 2.0);
    }
    _band(0.0, THICK, C::WOOD, C::EDGE);
    for (double x = _first_x(); x < _last_x(); x += PLANK) {
        draw_line({x, _h(x)}, {x, _h(x) + THICK}, C::DARK, 2.0);
    }
    // The thin dark line over the wide light one leaves 2 px of light on each side.
    draw_polyline(_top, C::LIGHT, stroke(6.0));
    draw_polyline(_top, C::EDGE, stroke(2.0));
    draw_polyline(_shifted(THICK), C::EDGE, stroke(3.0));
}

void WoodRamp::_draw_coaster() {
    using C = Steel;
    Vec2 previous;
    bool first = true;
    for (double x = _first_x() + 0.5 * POST_GAP; x < _last_x(); x += POST_GAP) {
        const double y = _h(x) + THICK;
        draw_line({x, y}, {x, _base_y}, C::EDGE, 11.0, true);
        draw_line({x, y}, {x, _base_y}, C::STEEL, 6.0, true);
        // The first post has no neighbour to brace against. After that, each pair is crossed by
        // two braces that end at one height, 36 px under the lower of the two tops: tops at 300
        // and 340 give braces starting at 310 and 350 and both ending at 376.
        if (!first) {
            const double low = std::max(y, previous.y) + 36.0;
            draw_line({previous.x, previous.y + 10.0}, {x, low}, C::DARK, 4.0, true);
            draw_line({x, y + 10.0}, {previous.x, low}, C::DARK, 4.0, true);
        }
        previous = {x, y};
        first = false;
    }
    _band(6.0, 34.0, C::STEEL, C::EDGE);
    for (double x = _first_x(); x < _last_x(); x += 20.0) {
        draw_line({x, _h(x) + 6.0}, {x, _h(x) + 30.0}, C::DARK, 3.0);
    }
    draw_polyline(_top, C::EDGE, stroke(9.0));
    draw_polyline(_top, C::RAIL, stroke(4.0));
    draw_polyline(_shifted(34.0), C::EDGE, stroke(3.0));
}

void WoodRamp::_draw_hull() {
    using C = Hull;
    const double first = _first_x(), last = _last_x();
    _band(0.0, HULL_DEPTH, C::WOOD, C::EDGE);
    for (double x = first; x < last; x += 38.0) draw_line({x, _h(x)}, {x, _h(x) + HULL_DEPTH}, C::DARK, 2.0);
    for (const double dy : {10.0, 24.0, 38.0}) draw_polyline(_shifted(dy), C::DARK.with_alpha(0.7), stroke(2.0));
    // A 600 px hull has portholes at 140, 310 and 480; one of 200 px or less has none.
    for (double x = first + 140.0; x < last - 60.0; x += 170.0) {
        draw_circle({x, _h(x) + 34.0}, 12.0, C::EDGE, true);
        draw_circle({x, _h(x) + 34.0}, 8.0, C::GLASS, true);
    }
    int n = 0;
    // Rivets cycle through depths of 10, 22 and 34 px. Every fourth carries a strand of weed,
    // drawn first so that the rivet sits on top of it.
    for (double x = first + 60.0; x < last; x += 53.0, ++n) {
        const Vec2 rivet{x, _h(x) + 10.0 + 12.0 * (n % 3)};
        if (n % 4 == 0) draw_line(rivet, rivet + Vec2{4.0, 56.0}, C::WEED, 5.0, true);
        draw_circle(rivet, 5.0, C::RIVET, true);
        draw_circle(rivet, 2.0, C::EDGE, true);
    }
    draw_polyline(_shifted(HULL_DEPTH), C::EDGE, stroke(3.0));
    draw_polyline(_top, C::DECK, stroke(6.0));
    draw_polyline(_top, C::EDGE, stroke(2.0));
    const double span = last - first;
    for (int k = 0; k < 3; ++k) {
        // Places the three poles 120 px from the start, at the middle and 120 px from the end:
        // 120, 300 and 480 on a span of 600. Each is 8 px taller than the one before.
        const double x = first + 120.0 + k * (span - 240.0) / 2.0;
        const Vec2 foot{x, _h(x)};
        const Vec2 tip = foot + Vec2{3.0, -(THICK + 8.0 * k)};
        draw_line(foot, tip, C::EDGE, 7.0, true);
        draw_line(foot, tip, C::WOOD.lightened(0.1), 4.0, true);
    }
}

void WoodRamp::_draw_masonry() {
    using C = Masonry;
    const double first = _first_x(), last = _last_x();
    _band(0.0, WALL_DEPTH, C::STONE, C::EDGE);
    const Color joint = C::DARK.with_alpha(0.8);
    const double courses[] = {12.0, 36.0, 60.0};
    for (int c = 0; c < 3; ++c) {
        draw_polyline(_shifted(courses[c]), joint, stroke(2.0));
        // The middle course starts half a block later, so its joints fall between those above and
        // below. Each joint is 24 px, the distance between courses.
        for (double x = first + (c == 1 ? 40.0 : 0.0); x < last; x += 80.0) {
            const double y = _h(x) + courses[c];
            draw_line({x, y}, {x, y + 24.0}, joint, 2.0);
        }
    }
    int n = 0;
    for (double x = first; x < last; x += 54.0, ++n) draw_circle({x, _h(x) + 5.0}, 9.0 + 2.0 * (n % 3), C::MOSS, true);
    draw_polyline(_top, C::CAP, stroke(6.0));
    draw_polyline(_top, C::EDGE, stroke(2.0));
    draw_polyline(_shifted(WALL_DEPTH), C::EDGE, stroke(3.0));
}

}  // namespace zk

/*
 * Lays out a course from left to right. Adding a piece moves the running position _x forward, and
 * zones, nitro, bridges, shortcuts and tunnels are placed relative to it, so the order of calls
 * decides where things land. The finished lists are then copied into a TrackData by store_in.
 */
#include "data/catalogue/TrackBuilder.h"

#include <initializer_list>

namespace zk {
namespace {

// Records are stored flat, with no separators, so each kind must append the same number of values
// in the same order.
void append(std::vector<float>& packed, std::initializer_list<double> values) {
    for (const double v : values) packed.push_back(static_cast<float>(v));
}

}  // namespace

void TrackBuilder::add(Kind kind, double length, double amount, int count, int min_level) {
    _segments.push_back(TrackSegment::make(kind, length, amount, count, min_level));
    _x += length;
}

// The first zone starts at 0 wherever the builder stands, so the course has a surface from its
// beginning.
void TrackBuilder::zone(const std::string& terrain_id) {
    _zones.push_back(SurfaceZone::make(_zones.empty() ? 0.0 : _x, terrain_id));
}

void TrackBuilder::nitro_before_takeoff() { append(_nitro_xs, {_x - TAKEOFF_NITRO_LEAD}); }

void TrackBuilder::nitro_before_climb() { append(_nitro_xs, {_x - CLIMB_NITRO_LEAD}); }

void TrackBuilder::shortcut(double length, double drop, int level) {
    append(_shortcuts, {_x, length, drop, static_cast<double>(level)});
}

// Takes an x of its own instead of _x. Patrol is stored before level, the reverse of the
// parameters.
void TrackBuilder::prop(Prop kind, double x, double up, double scale, int level, double patrol) {
    append(_props, {static_cast<double>(kind), x, up, scale, patrol, static_cast<double>(level)});
}

void TrackBuilder::jump(const Jump& j, int level) {
    // Must come before the ramp is added, since the lead is measured back from the ramp's foot.
    nitro_before_takeoff();
    add(Kind::RAMP, j.ramp, j.height, 1, level);
    if (j.gap > 0.0) add(Kind::VALLEY, j.gap, j.depth, 1, level);
    add(Kind::DROP, j.landing, -j.fall, 1, level);
}

void TrackBuilder::add_bridged_valley(double length, double depth, int level) {
    // Recorded first, while _x is still the valley's near edge.
    append(_bridges, {_x, length, static_cast<double>(level)});
    add(Kind::VALLEY, length, depth, 1, level);
}

void TrackBuilder::_add_tunnel(double x0, int level) { append(_tunnels, {x0, _x, static_cast<double>(level)}); }

// The pieces run 11800 px, and the slopes of -620 and 620 bring the course back to its starting
// height.
void TrackBuilder::tunnel_run(int level) {
    const double x0 = _x;
    add(Kind::SLOPE, 2600, -620, 1, level);
    add(Kind::FLAT, 400, 0, 1, level);
    add(Kind::ROLLERS, 1500, 26, 5, level);
    add(Kind::FLAT, 300, 0, 1, level);
    add(Kind::PUDDLE, 800, 70, 1, level);
    add(Kind::FLAT, 300, 0, 1, level);
    add(Kind::BUMPS, 1400, 30, 7, level);
    add(Kind::FLAT, 300, 0, 1, level);
    add(Kind::ROLLERS, 1200, 22, 4, level);
    add(Kind::FLAT, 400, 0, 1, level);
    add(Kind::SLOPE, 2600, 620, 1, level);
    _add_tunnel(x0, level);
}

// The rises balance within each level: at level 1, for instance, the drop of 300 is matched by the
// later climb of 300. Keep that when changing a piece, or the exit height shifts.
void TrackBuilder::cave_course() {
    const double x0 = _x;
    add(Kind::SLOPE, 2600, -620);
    add(Kind::FLAT, 400);
    add(Kind::ROLLERS, 1500, 26, 5);
    add(Kind::FLAT, 300);
    add(Kind::PUDDLE, 800, 70);
    add(Kind::FLAT, 300);
    add(Kind::BUMPS, 1400, 30, 7);
    add(Kind::FLAT, 400);
    add(Kind::ROLLERS, 1200, 30, 6, 1);
    add(Kind::FLAT, 300, 0, 1, 1);
    add(Kind::DROP, 1100, -300, 1, 1);
    add(Kind::FLAT, 500, 0, 1, 1);
    nitro_before_climb();  // the first cave ramp comes out of a short flat: its nitro sits close
    add(Kind::RAMP, 520, 220, 1, 2);
    add_bridged_valley(900, 640, 2);
    add(Kind::DROP, 600, -220, 1, 2);
    add(Kind::FLAT, 500, 0, 1, 2);
    add(Kind::BUMPS, 1200, 30, 6, 2);
    add(Kind::FLAT, 300, 0, 1, 2);
    nitro_before_climb();
    add(Kind::SLOPE, 1700, 300, 1, 1);
    add(Kind::FLAT, 400, 0, 1, 1);
    add(Kind::SLOPE, 800, 130, 1, 3);
    add(Kind::BUMPS, 1300, 16, 7, 3);
    add(Kind::ROLLERS, 1000, 18, 5, 3);
    add(Kind::SLOPE, 800, -130, 1, 3);
    add(Kind::FLAT, 400, 0, 1, 3);
    add(Kind::DROP, 900, -300, 1, 4);
    jump({.ramp = 600, .height = 300, .gap = 700, .depth = 700, .landing = 600, .fall = 300}, 4);
    add(Kind::FLAT, 500, 0, 1, 4);
    jump({.ramp = 600, .height = 300, .gap = 750, .depth = 700, .landing = 600, .fall = 300}, 4);
    add(Kind::SLOPE, 1700, 300, 1, 4);
    add(Kind::FLAT, 400);
    add(Kind::SLOPE, 2600, 620);
    // Comes last because the tunnel ends at the current _x.
    _add_tunnel(x0, 0);
}

void TrackBuilder::store_in(TrackData& track, CoinPattern coins) const {
    track.segments = _segments;
    track.zones = _zones;
    track.nitro_xs = _nitro_xs;
    track.tunnels = _tunnels;
    track.bridges = _bridges;
    track.shortcuts = _shortcuts;
    track.props = _props;
    // Storing into the same track again replaces its coins and does not add to them.
    track.coin_groups.clear();
    if (!(coins.stride > 0.0)) return;  // a stride that does not advance would never end
    // Read after the segments are copied in. With a finish at 3000, margin 400, first 1000 and
    // stride 500, coins land at 1000, 1500, 2000 and 2500.
    const double last = track.finish_x() - coins.margin;
    for (double x = coins.first; x < last; x += coins.stride) append(track.coin_groups, {x});
}

}  // namespace zk

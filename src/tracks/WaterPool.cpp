/*
 * Simulates a pool's surface as a row of springy columns and draws water, light and foam over it.
 * disturb() kicks column speeds, process() advances them in fixed steps, and height() reads them
 * back between columns; surface_y() adds a gentle idle wave, and the drawing follows that. Ripples
 * are separate rings that only age and fade. build() must come first, as it sizes the columns and
 * sets up the watcher that runs process() only while the pool is on screen.
 */
#include "tracks/WaterPool.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "tracks/TrackArt.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// The watched rectangle around the pool: wider than the water and tall enough for splashes.
constexpr double WATCH_SIDE = 60.0;
constexpr double WATCH_ABOVE = 140.0;
// Measured from 140 px above the level, so the watched area ends 200 px below it.
constexpr double WATCH_HEIGHT = 340.0;

constexpr double BED = 4.0;           // px the body reaches under the ground line
constexpr double SHEEN_DEPTH = 26.0;  // px at most
constexpr int SHAFTS = 7;
constexpr int MOTES = 18;
constexpr int STREAKS = 6;
constexpr int GLINTS = 10;
constexpr int RING_SEGMENTS = 32;
// Rings keep 16% of their height: one 50 px in radius stands 8 px tall from its centre.
constexpr double RING_SQUASH = 0.16;

constexpr Color WET_DARK{0.08, 0.05, 0.03, 0.5};
constexpr Color WET_LIGHT{0.2, 0.13, 0.08, 0.35};
constexpr Color MOTE{0.95, 0.9, 0.8, 0.22};

Color white(double alpha) { return Color::WHITE.with_alpha(alpha); }

}  // namespace

void WaterPool::build(double x0, double x1, double level_y, std::span<const Vec2> points, const Color& color) {
    _x0 = x0;
    // A reversed span collapses to zero length instead of going negative, which would break the
    // column count below.
    _x1 = std::max(x1, x0);
    _level_y = level_y;
    _color = color;
    const std::span<const Vec2> over = TrackProfile::covering(points, _x0, _x1);
    _profile.assign(over.begin(), over.end());
    _ground.clear();
    // Keeps just the points inside the pool, for the wet line and the depth; _profile serves the
    // height lookups.
    for (const Vec2& p : points) {
        if (_x0 <= p.x && p.x <= _x1) _ground.push_back(p);
    }
    // Gives at least 2 columns, with the last one past _x1. A length of 10.5 columns gives 12,
    // numbered 0 to 11, so a point inside the pool has a column on both sides.
    const auto n = static_cast<std::size_t>((_x1 - _x0) / COLUMN) + 2;
    _h.assign(n, 0.0F);
    _v.assign(n, 0.0F);
    _left.assign(n, 0.0F);
    _right.assign(n, 0.0F);
    _columns.clear();
    // Stops short of _x1, which is then added once, so the drawn columns end exactly at the bank
    // without a duplicate.
    for (int j = 0; _x0 + COLUMN * j < _x1; ++j) {
        const double x = _x0 + COLUMN * j;
        _columns.emplace_back(x, _ground_at(x));
    }
    _columns.emplace_back(_x1, _ground_at(_x1));
    // One spare place, because add_ripple() adds before it drops the oldest.
    _ripples.reserve(MAX_RIPPLES + 1);
    _top.reserve(_columns.size());
    _line.reserve(_columns.size() + _ground.size());
    _below.reserve(_columns.size());

    set_z_index(DRAW_LAYER);
    add_to_group(GROUP);
    // Starts at rest; the watcher's signals switch the simulation on and off.
    set_process_enabled(false);
    const double length = _x1 - _x0;
    auto* watcher = make_child<OnScreenNotifier2D>(
        "OnScreen", Rect2(_x0 - WATCH_SIDE, _level_y - WATCH_ABOVE, length + 2.0 * WATCH_SIDE, WATCH_HEIGHT));
    watcher->screen_entered.connect([this] { set_process_enabled(true); });
    watcher->screen_exited.connect([this] { set_process_enabled(false); });
    queue_redraw();
}

void WaterPool::disturb(double x, double impulse) {
    const std::size_t n = _h.size();
    if (n < 3) return;  // no inner column: the first and last never move
    const double nearest = std::round((x - _x0) / COLUMN);
    // Clamped while still a double, since a negative value cast to an unsigned index would be
    // huge. With 12 columns the result is 1 to 10, so both neighbours exist, and an x outside the
    // pool pushes the nearest inner column.
    const auto i = static_cast<std::size_t>(clampd(nearest, 1.0, static_cast<double>(n - 2)));
    const auto push = static_cast<float>(impulse);
    _v[i] += push;
    // A half push that falls on an end column has no effect, as _step() moves only the inner ones.
    _v[i - 1] += 0.5F * push;
    _v[i + 1] += 0.5F * push;
}

void WaterPool::add_ripple(double x, double strength) {
    _ripples.push_back({x, 0.0, clampd(strength, 0.3, 2.0)});
    // New ripples go to the back, so the front is the oldest. process() relies on this order.
    if (_ripples.size() > MAX_RIPPLES) _ripples.erase(_ripples.begin());
}

double WaterPool::height(double x) const {
    if (_h.size() < 2) return 0.0;
    const double f = (x - _x0) / COLUMN;
    const auto last = static_cast<double>(_h.size() - 2);
    // Stops at the last but one column so that i + 1 is valid. At f = 3.25 the result is a quarter
    // of the way from column 3 to column 4; beyond the ends it is the end column's height.
    const auto i = static_cast<std::size_t>(clampd(std::floor(f), 0.0, last));
    return lerp(static_cast<double>(_h[i]), static_cast<double>(_h[i + 1]), clampd(f - static_cast<double>(i), 0.0, 1.0));
}

double WaterPool::surface_y(double x) const {
    // y grows downward, so a positive height lowers the surface. The two waves together add at
    // most 2.5 px either way.
    return _level_y + height(x) + 1.6 * std::sin(0.045 * x + 2.4 * _t) + 0.9 * std::sin(0.11 * x - 3.1 * _t);
}

double WaterPool::depth() const {
    double lowest = _level_y;
    for (const Vec2& p : _ground) lowest = std::max(lowest, p.y);
    // Shallow pools count as MIN_DEPTH deep, so the sizes drawn from it never shrink to nothing.
    return std::max(lowest - _level_y, MIN_DEPTH);
}

double WaterPool::_ground_at(double x) const { return TrackProfile::height_at(_profile, x); }

void WaterPool::process(double delta) {
    _t += delta;
    _accumulator += delta;
    // Fixed steps keep the springs' motion independent of the frame rate. A delta of 2.5 steps
    // runs two and keeps the half; time beyond MAX_STEPS also waits for the next call.
    for (int steps = 0; _accumulator >= STEP && steps < MAX_STEPS; ++steps) {
        _step();
        _accumulator -= STEP;
    }
    for (Ripple& r : _ripples) r.age += delta;
    // Ripples age together and the oldest come first, so the expired ones form a block at the
    // front. If none is still alive, the search gives end() and the list is emptied.
    const auto expired = std::find_if(_ripples.begin(), _ripples.end(), [](const Ripple& r) { return r.age <= RIPPLE_LIFE; });
    _ripples.erase(_ripples.begin(), expired);
    queue_redraw();
}

void WaterPool::_step() {
    const std::size_t n = _h.size();
    if (n < 3) return;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // The spring pulls the height back to 0 and the damping slows it. Heights change only
        // later in the step, so every column sees the same starting state.
        _v[i] += static_cast<float>(-SPRING) * _h[i] - static_cast<float>(DAMPING) * _v[i];
    }
    _spread_pass();
    _spread_pass();
    const auto limit = static_cast<float>(MAX_HEIGHT);
    // The end columns are left out and stay at 0, pinning the water at the banks.
    for (std::size_t i = 1; i + 1 < n; ++i) _h[i] = std::clamp(_h[i] + _v[i], -limit, limit);
}

// Every share is taken from the heights as they stand before any is passed on.
void WaterPool::_spread_pass() {
    const std::size_t n = _h.size();
    const auto spread = static_cast<float>(SPREAD);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        _left[i] = spread * (_h[i] - _h[i - 1]);
        _right[i] = spread * (_h[i] - _h[i + 1]);
    }
    // A column's own shares do not lower it; its neighbours' shares do. With a height of 10
    // between zeros, each inner neighbour has a share of -10 * SPREAD for it, which pulls it down
    // while they rise.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // These two checks keep the end columns untouched.
        if (i > 1) {
            _v[i - 1] += _left[i];
            _h[i - 1] += _left[i];
        }
        if (i + 2 < n) {
            _v[i + 1] += _right[i];
            _h[i + 1] += _right[i];
        }
    }
}

// ---- Drawing ----

void WaterPool::draw() {
    if (_ground.size() < 2 || _columns.size() < 2) return;
    _top.clear();
    // Holds the surface at least 1 px above the ground, so the band is not turned inside out at
    // the shallow banks.
    for (const Vec2& c : _columns) _top.emplace_back(c.x, std::min(surface_y(c.x), c.y - 1.0));
    _draw_body(_top);
    _draw_light(depth());
    _draw_surface(_top);
    _draw_sparkle(_top);
}

void WaterPool::_draw_body(std::span<const Vec2> top) {
    const Color& c = _color;
    const Color light{std::min(1.35 * c.r + 0.18, 1.0), std::min(1.35 * c.g + 0.2, 1.0),
                      std::min(1.35 * c.b + 0.2, 1.0)};
    const Color deep{0.42 * c.r, 0.45 * c.g, 0.5 * c.b};
    // _below is reused for two bands and has one point per column, matching top. The body must be
    // drawn before it is refilled for the sheen.
    _below.clear();
    for (const Vec2& g : _columns) _below.emplace_back(g.x, g.y + BED);
    TrackArt::draw_band(*this, top, _below, light.with_alpha(0.3), deep.with_alpha(0.93));

    const double sheen = std::min(0.35 * depth(), SHEEN_DEPTH);
    // The sheen reaches 35% of the depth, at most 26 px: 21 for a depth of 60, 26 for 100. The bed
    // cuts it off where the water is shallower.
    for (std::size_t j = 0; j < _below.size(); ++j) _below[j].y = std::min(top[j].y + sheen, _columns[j].y + BED);
    TrackArt::draw_band(*this, top, _below, white(0.2), white(0.0));
}

// Shafts and motes stay inside the water where it is shallower than the deepest point.
void WaterPool::_draw_light(double depth) {
    const double t = _t;
    const double length = _x1 - _x0;
    for (int k = 0; k < SHAFTS; ++k) {
        const double sx = _x0 + length * (0.08 + 0.13 * k) + 18.0 * std::sin(0.6 * t + 2.1 * k);
        const double sy = surface_y(sx) + 2.0;
        double len = depth * (0.55 + 0.25 * frac(0.37 * k));
        // Checks the ground at the shaft's top and near its slanted foot, and takes the shortest
        // length. Above dry ground this is negative, so the next line drops the shaft.
        len = std::min({len, _ground_at(sx) - sy, _ground_at(sx + 0.45 * len + 4.0) - sy});
        if (len <= 4.0) continue;
        const Vec2 shaft[] = {{sx, sy}, {sx + 12.0, sy}, {sx + 12.0 + 0.45 * len + 10.0, sy + len},
                              {sx + 0.45 * len - 4.0, sy + len}};
        const Color a = white(0.12 + 0.03 * std::sin(0.9 * t + k));
        const Color colors[] = {a, a, white(0.0), white(0.0)};
        draw_polygon(shaft, colors);
    }
    // At least 8, so posmod always gets a positive divisor.
    const double band = std::max(depth - 22.0, 8.0);
    for (int i = 0; i < MOTES; ++i) {
        // frac carries a mote that leaves the right end back to the left one. They drift at three
        // speeds, by i modulo 3.
        const double u = frac(0.3819 * i + 0.012 * t * (1 + i % 3));
        const double x = _x0 + length * u;
        const double y = _level_y + 12.0 + posmod(37.0 * i, band) + 4.0 * std::sin(0.9 * t + i);
        const double r = 1.2 + 0.5 * (i % 3);
        // A mote too near the bed or the surface is left out for this frame rather than cut.
        if (y + r > _ground_at(x) - 2.0 || y - r < surface_y(x) + 2.0) continue;
        draw_circle({x, y}, r, MOTE);
    }
}

void WaterPool::_draw_surface(std::span<const Vec2> top) {
    _line.clear();
    // The wet rim follows the pool's own ground points, 1 px above them, with a narrow light
    // stroke over a wide dark one.
    for (const Vec2& g : _ground) _line.emplace_back(g.x, g.y - 1.0);
    draw_polyline(_line, WET_DARK, {.width = 9.0, .joint = LineJoint::ROUND, .antialiased = true});
    draw_polyline(_line, WET_LIGHT, {.width = 4.0, .joint = LineJoint::ROUND, .antialiased = true});

    const double t = _t;
    const double length = _x1 - _x0;
    for (int k = 0; k < STREAKS; ++k) {
        const double rx = _x0 + length * (0.12 + 0.15 * k) + 8.0 * std::sin(0.7 * t + k);
        const double o = 5.0 + 5.0 * (k % 3);
        draw_line({rx, surface_y(rx) + o}, {rx + 26.0, surface_y(rx + 26.0) + o}, white(0.26), 2.0, true);
    }
    draw_polyline(top, white(0.55), {.width = 2.2, .joint = LineJoint::ROUND, .antialiased = true});
    // Reuses _line, so the wet rim must already be drawn.
    _line.clear();
    for (const Vec2& p : top) _line.emplace_back(p.x, p.y + 5.0);
    draw_polyline(_line, white(0.14), {.width = 4.0, .joint = LineJoint::ROUND, .antialiased = true});
}

void WaterPool::_draw_sparkle(std::span<const Vec2> top) {
    for (std::size_t j = 1; j + 1 < top.size(); ++j) {
        const double steep = std::abs(top[j + 1].y - top[j - 1].y);
        // Foam comes from slope and height together. A steepness of 8 and a height of 11 give 0.5
        // + 0.5 - 0.15 = 0.85, while calm water falls below 0 and gets none.
        const double foam = clampd((steep - 3.0) / 10.0 + std::abs(height(top[j].x)) / 22.0 - 0.15, 0.0, 1.0);
        if (foam > 0.02) draw_circle(top[j] + Vec2{0.0, -1.0}, 2.4 + 2.6 * foam, white(0.6 * foam), true);
    }
    const double t = _t;
    const double length = _x1 - _x0;
    for (int i = 0; i < GLINTS; ++i) {
        // A glint shows only while its sine is above 0.35, and the shift by i makes them twinkle
        // at different times.
        const double w = smoothstep(0.35, 1.0, std::sin(1.6 * t + 1.9 * i));
        if (w <= 0.01) continue;
        const double x = _x0 + length * frac(0.31 * i + 0.07);
        draw_circle({x, surface_y(x) - 1.0}, 1.8 * w, white(0.8 * w), true);
    }
    for (const Ripple& r : _ripples) {
        const Vec2 centre{r.x, surface_y(r.x) + 1.0};
        const double fade = clampd(1.0 - r.age / RIPPLE_LIFE, 0.0, 1.0);
        // Moves the origin to the ripple and flattens it, so the arc is drawn as a plain circle
        // around zero. Each push needs the pop below, or later drawing would stay squashed.
        draw_push_transform(Transform2D::from(0.0, centre, {1.0, RING_SQUASH}));
        draw_arc({}, 6.0 + 90.0 * r.age * r.s, 0.0, TAU, white(0.55 * fade), 3.0, true, RING_SEGMENTS);
        draw_pop_transform();
    }
    for (const double end : {_x0, _x1}) {
        // The smaller dot goes 8 px towards the water, so its side depends on the bank.
        const double inward = end == _x0 ? 8.0 : -8.0;
        draw_circle({end, surface_y(end)}, 5.0, white(0.55), true);
        draw_circle({end + inward, surface_y(end) + 1.0}, 3.0, white(0.4), true);
    }
}

}  // namespace zk

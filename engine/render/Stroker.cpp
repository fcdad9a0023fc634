#include "engine/render/Stroker.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zk {

namespace {

constexpr double HAIR = 1e-6;            // px: closer points are one point
constexpr double CHORD_TOLERANCE = 0.25;  // px an arc's chords may cut inside the true curve
constexpr int MAX_ARC_SEGMENTS = 96;

struct Section {
    std::uint32_t in_l = 0, in_r = 0, out_l = 0, out_r = 0;
};

// Which side of the line a vertex lies on: the left rail (+1), the right (-1), the centre (0).
constexpr double LEFT = 1.0;
constexpr double RIGHT = -1.0;
constexpr double CENTRE = 0.0;

// Scratch shared by every stroke: animated drawings stroke thousands of lines a frame.
struct Scratch {
    std::vector<Vec2> points;
    std::vector<std::uint32_t> colors;
    std::vector<Vec2> dirs;        // of segment k, from point k to the next
    std::vector<double> lengths;
};

class Builder {
public:
    // half_width is the line's; the drawn strip reaches margin further on each side and past
    // sharp ends. length: between the true ends, in half widths.
    Builder(DrawList& list, double half_width, double margin, double length, const StrokeStyle& style, bool closed)
        : _list(list), _hw(half_width), _margin(margin),
          _rail_across(margin > 0.0 ? (half_width + margin) / half_width : 0.0), _length(length) {
        const bool sharp_begin = !closed && style.begin_cap != LineCap::ROUND;
        const bool sharp_end = !closed && style.end_cap != LineCap::ROUND;
        _edge = {EdgeKind::STROKE, {static_cast<float>(length), sharp_begin ? 1.0F : 0.0F, sharp_end ? 1.0F : 0.0F, 0.0F}};
    }

    // Where along the line, in half widths from the true begin end, the next vertices are.
    void set_along(double along) { _along = along; }

    // A vertex on the outline at p, drawn grow further out.
    std::uint32_t vertex(Vec2 p, Vec2 grow, std::uint32_t rgba, double side) {
        if (_rail_across == 0.0) return _list.add_vertex(p, PLAIN_UV, rgba);
        return _list.add_vertex(p, {side * _rail_across, _along}, rgba, _edge, grow);
    }

    // On the rail a half width from centre along the unit direction dir.
    std::uint32_t rail(Vec2 centre, Vec2 dir, std::uint32_t rgba, double side) {
        return vertex(centre + dir * _hw, dir * _margin, rgba, side);
    }

    // Arc points strictly between the start direction and start + sweep, fanned from hub, on
    // the given side. Returns the last point made (from when the arc needs none).
    std::uint32_t arc(std::uint32_t hub, Vec2 centre, std::uint32_t from, Vec2 from_dir, double sweep,
                      std::uint32_t rgba, double side) {
        const int steps = Stroker::arc_segments(_hw + _margin, std::abs(sweep));
        // Turned a step at a time: one sine and cosine for the whole arc.
        const Vec2 turn = Vec2::from_angle(sweep / steps);
        Vec2 dir = from_dir;
        std::uint32_t prev = from;
        for (int k = 1; k < steps; ++k) {
            dir = {dir.x * turn.x - dir.y * turn.y, dir.x * turn.y + dir.y * turn.x};
            const std::uint32_t v = rail(centre, dir, rgba, side);
            _list.add_triangle(hub, prev, v);
            prev = v;
        }
        return prev;
    }

    void quad(const Section& from, const Section& to) {
        _list.add_triangle(from.out_l, from.out_r, to.in_r);
        _list.add_triangle(from.out_l, to.in_r, to.in_l);
    }

    // The open end at p facing away along dir (the stroke runs along -dir from it for an end
    // cap, so callers pass the segment direction reversed at the start).
    Section cap(Vec2 p, Vec2 dir, LineCap cap, std::uint32_t rgba, bool at_start) {
        // n points to the stroke's left rail: the normal of the path direction.
        const Vec2 path_dir = at_start ? -dir : dir;
        const Vec2 n{-path_dir.y, path_dir.x};
        Section s;
        std::uint32_t& l = at_start ? s.out_l : s.in_l;
        std::uint32_t& r = at_start ? s.out_r : s.in_r;
        if (cap != LineCap::ROUND) {
            // A sharp end is drawn the margin past the true one, which fades across it.
            const Vec2 base = cap == LineCap::SQUARE ? p + dir * _hw : p;
            set_along(at_start ? -_margin / _hw : _length + _margin / _hw);
            l = vertex(base + n * _hw, (dir + n) * _margin, rgba, LEFT);
            r = vertex(base - n * _hw, (dir - n) * _margin, rgba, RIGHT);
            return s;
        }
        l = rail(p, n, rgba, LEFT);
        r = rail(p, -n, rgba, RIGHT);
        // The fan runs from one rail round to the other; every point on it, the rail it starts
        // from included, is on the left side, so the fade across stays radial.
        const std::uint32_t hub = vertex(p, {}, rgba, CENTRE);
        const std::uint32_t first = at_start ? rail(p, -n, rgba, LEFT) : l;
        const std::uint32_t last = arc(hub, p, first, at_start ? -n : n, -PI, rgba, LEFT);
        _list.add_triangle(hub, last, at_start ? l : rail(p, -n, rgba, LEFT));
        return s;
    }

    Section joint(Vec2 p, Vec2 da, Vec2 db, double len_a, double len_b, const StrokeStyle& style,
                  std::uint32_t rgba) {
        const Vec2 na{-da.y, da.x};
        const Vec2 nb{-db.y, db.x};
        const double turn = da.cross(db);
        Section s;
        if (std::abs(turn) < HAIR && da.dot(db) > 0.0) {
            s.in_l = s.out_l = rail(p, na, rgba, LEFT);
            s.in_r = s.out_r = rail(p, -na, rgba, RIGHT);
            return s;
        }
        // Turning toward the left rail makes the left rail the inside of the corner.
        const double s_in = turn >= 0.0 ? 1.0 : -1.0;
        const double inner_side = s_in > 0.0 ? LEFT : RIGHT;
        const double outer_side = -inner_side;
        Vec2 m = (na + nb).normalized();
        const double cos_half = m.dot(na);
        const bool hairpin = m.length_squared() == 0.0 || cos_half < HAIR;
        if (hairpin) m = na;
        // The inner corner may not run past the shorter neighbouring segment.
        const double shorter = std::min(len_a, len_b);
        auto inner_len = [&](double hw) {
            return hairpin ? 0.0 : std::min(hw / cos_half, std::sqrt(hw * hw + shorter * shorter));
        };
        const Vec2 inward = m * s_in;
        const double inner_at = inner_len(_hw);
        const std::uint32_t inner =
            vertex(p + inward * inner_at, inward * (inner_len(_hw + _margin) - inner_at), rgba, inner_side);
        auto assign = [&](std::uint32_t in_outer, std::uint32_t out_outer) {
            if (s_in > 0.0) {
                s.in_l = s.out_l = inner;
                s.in_r = in_outer;
                s.out_r = out_outer;
            } else {
                s.in_r = s.out_r = inner;
                s.in_l = in_outer;
                s.out_l = out_outer;
            }
        };
        if (style.joint == LineJoint::MITER && !hairpin && 1.0 / cos_half <= style.miter_limit) {
            const std::uint32_t outer = vertex(p - inward * (_hw / cos_half), -inward * (_margin / cos_half), rgba, outer_side);
            assign(outer, outer);
            return s;
        }
        const Vec2 oa_dir = na * -s_in;
        const Vec2 ob_dir = nb * -s_in;
        const std::uint32_t oa = rail(p, oa_dir, rgba, outer_side);
        std::uint32_t last = oa;
        if (style.joint == LineJoint::ROUND) {
            const double sweep = std::atan2(oa_dir.cross(ob_dir), oa_dir.dot(ob_dir));
            last = arc(inner, p, oa, oa_dir, sweep, rgba, outer_side);
        }
        const std::uint32_t ob = rail(p, ob_dir, rgba, outer_side);
        _list.add_triangle(inner, last, ob);
        assign(oa, ob);
        return s;
    }

private:
    DrawList& _list;
    double _hw;      // the line's
    double _margin;  // how much further the drawn strip reaches
    double _rail_across;  // where the drawn rails are, in half widths from the centre line
    double _length;
    double _along = 0.0;
    EdgeShape _edge;
};

void clean_points(std::span<const Vec2> points, std::span<const Color> colors, bool closed, Scratch& s) {
    s.points.clear();
    s.colors.clear();
    const bool per_point = colors.size() == points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!s.points.empty() && (points[i] - s.points.back()).length_squared() <= HAIR * HAIR) continue;
        s.points.push_back(points[i]);
        s.colors.push_back(pack_rgba8(per_point ? colors[i] : colors[0]));
    }
    if (closed) {
        while (s.points.size() > 1 && (s.points.back() - s.points.front()).length_squared() <= HAIR * HAIR) {
            s.points.pop_back();
            s.colors.pop_back();
        }
    }
}

}  // namespace

int Stroker::arc_segments(double radius, double angle) {
    if (radius <= CHORD_TOLERANCE) return std::max(1, static_cast<int>(std::ceil(angle / (PI / 2.0))));
    const double step = 2.0 * std::acos(1.0 - CHORD_TOLERANCE / radius);
    return std::clamp(static_cast<int>(std::ceil(angle / step)), 1, MAX_ARC_SEGMENTS);
}

void Stroker::stroke(DrawList& list, std::span<const Vec2> points, std::span<const Color> colors,
                     const StrokeStyle& style, double margin) {
    if (colors.empty() || (colors.size() != 1 && colors.size() != points.size())) return;
    thread_local Scratch s;
    clean_points(points, colors, style.closed, s);
    const std::size_t n = s.points.size();
    if (n < 2) return;
    const bool closed = style.closed && n >= 3;
    const double hw = (style.width > 0.0 ? style.width : 1.0) * 0.5;
    const std::size_t segments = closed ? n : n - 1;
    s.dirs.resize(n);
    s.lengths.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Vec2 d = s.points[(k + 1) % n] - s.points[k];
        s.lengths[k] = d.length();
        s.dirs[k] = s.lengths[k] > 0.0 ? d / s.lengths[k] : Vec2{};
    }
    auto seg_dir = [&](std::size_t k) { return s.dirs[k]; };
    auto seg_len = [&](std::size_t k) { return s.lengths[k]; };

    // Along the line, the true begin end is 0: square caps reach a half width past their point.
    const double begin_reach = !closed && style.begin_cap == LineCap::SQUARE ? hw : 0.0;
    const double end_reach = !closed && style.end_cap == LineCap::SQUARE ? hw : 0.0;
    double length = begin_reach + end_reach;
    for (std::size_t k = 0; k + 1 < n; ++k) length += seg_len(k);
    Builder b(list, hw, std::max(margin, 0.0), length / hw, style, closed);

    Section first;
    Section prev;
    double along = begin_reach;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) along += seg_len(i - 1);
        b.set_along(along / hw);
        Section cur;
        if (!closed && i == 0) {
            cur = b.cap(s.points[0], -seg_dir(0), style.begin_cap, s.colors[0], true);
        } else if (!closed && i == n - 1) {
            cur = b.cap(s.points[i], seg_dir(i - 1), style.end_cap, s.colors[i], false);
        } else {
            const std::size_t sa = (i + segments - 1) % segments;
            cur = b.joint(s.points[i], seg_dir(sa), seg_dir(i), seg_len(sa), seg_len(i), style, s.colors[i]);
        }
        if (i == 0) {
            first = cur;
        } else {
            b.quad(prev, cur);
        }
        prev = cur;
    }
    if (closed) b.quad(prev, first);
}

}  // namespace zk

#include "engine/render/Stroker.h"

#include "engine/math/MathUtil.h"
#include "engine/render/EdgeFeather.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zk {

namespace {

constexpr double HAIR = 1e-6;            // px: closer points are one point
constexpr double CHORD_TOLERANCE = 0.25;  // px an arc's chords may cut inside the true curve
constexpr int MAX_ARC_SEGMENTS = 96;
// An inner rim corner may stretch this far (in feather widths) at sharp turns.
constexpr double MIN_RIM_COS = 0.5;

struct Section {
    std::uint32_t in_l = 0, in_r = 0, out_l = 0, out_r = 0;
};

// Scratch shared by every stroke: animated drawings stroke thousands of lines a frame.
struct Scratch {
    std::vector<Vec2> points;
    std::vector<std::uint32_t> colors;
    std::vector<RimVertex> left, right, begin_cap, end_cap, loop;
};

class Builder {
public:
    Builder(DrawList& list, double half_width, bool collect_rim, Scratch& s)
        : _list(list), _hw(half_width), _rim(collect_rim), _s(s) {}

    std::uint32_t vertex(Vec2 p, Vec2 outward, std::uint32_t rgba, std::vector<RimVertex>* rail) {
        const std::uint32_t i = _list.add_vertex(p, PLAIN_UV, rgba);
        if (_rim && rail != nullptr) rail->push_back({p, outward, i, rgba});
        return i;
    }

    // Arc points strictly between the start direction and start + sweep, fanned from hub.
    // Returns the last point made (from when the arc needs none), to be joined to its end.
    std::uint32_t arc(std::uint32_t hub, Vec2 centre, std::uint32_t from, Vec2 from_dir, double sweep,
                      std::uint32_t rgba, std::vector<RimVertex>* rail) {
        const int steps = Stroker::arc_segments(_hw, std::abs(sweep));
        std::uint32_t prev = from;
        for (int k = 1; k < steps; ++k) {
            const Vec2 d = from_dir.rotated(sweep * k / steps);
            const std::uint32_t v = vertex(centre + d * _hw, d, rgba, rail);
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
        const Vec2 base = cap == LineCap::SQUARE ? p + dir * _hw : p;
        const Vec2 corner = cap == LineCap::ROUND ? Vec2{} : dir;
        Section s;
        if (at_start) {
            s.out_l = vertex(base + n * _hw, n + corner, rgba, &_s.left);
            s.out_r = vertex(base - n * _hw, -n + corner, rgba, &_s.right);
            if (cap == LineCap::ROUND) {
                const std::uint32_t hub = vertex(p, {}, rgba, nullptr);
                const std::uint32_t last = arc(hub, p, s.out_r, -n, -PI, rgba, &_s.begin_cap);
                _list.add_triangle(hub, last, s.out_l);
            }
        } else {
            s.in_l = vertex(base + n * _hw, n + corner, rgba, &_s.left);
            s.in_r = vertex(base - n * _hw, -n + corner, rgba, &_s.right);
            if (cap == LineCap::ROUND) {
                const std::uint32_t hub = vertex(p, {}, rgba, nullptr);
                const std::uint32_t last = arc(hub, p, s.in_l, n, -PI, rgba, &_s.end_cap);
                _list.add_triangle(hub, last, s.in_r);
            }
        }
        return s;
    }

    Section joint(Vec2 p, Vec2 da, Vec2 db, double len_a, double len_b, const StrokeStyle& style,
                  std::uint32_t rgba) {
        const Vec2 na{-da.y, da.x};
        const Vec2 nb{-db.y, db.x};
        const double turn = da.cross(db);
        Section s;
        if (std::abs(turn) < HAIR && da.dot(db) > 0.0) {
            s.in_l = s.out_l = vertex(p + na * _hw, na, rgba, &_s.left);
            s.in_r = s.out_r = vertex(p - na * _hw, -na, rgba, &_s.right);
            return s;
        }
        // Turning toward the left rail makes the left rail the inside of the corner.
        const double s_in = turn >= 0.0 ? 1.0 : -1.0;
        std::vector<RimVertex>* inner_rail = s_in > 0.0 ? &_s.left : &_s.right;
        std::vector<RimVertex>* outer_rail = s_in > 0.0 ? &_s.right : &_s.left;
        Vec2 m = (na + nb).normalized();
        const double cos_half = m.dot(na);
        const bool hairpin = m.length_squared() == 0.0 || cos_half < HAIR;
        if (hairpin) m = na;
        const double miter_len = hairpin ? std::numeric_limits<double>::infinity() : _hw / cos_half;
        // The inner corner may not run past the shorter neighbouring segment.
        const double inner_len =
            hairpin ? 0.0 : std::min(miter_len, std::sqrt(_hw * _hw + std::min(len_a, len_b) * std::min(len_a, len_b)));
        const Vec2 inward = m * s_in;
        const double rim_cos = std::max(cos_half, MIN_RIM_COS);
        const std::uint32_t inner = vertex(p + inward * inner_len, inward / rim_cos, rgba, inner_rail);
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
        if (style.joint == LineJoint::MITER && miter_len <= style.miter_limit * _hw) {
            const std::uint32_t outer = vertex(p - inward * miter_len, -inward / rim_cos, rgba, outer_rail);
            assign(outer, outer);
            return s;
        }
        const Vec2 oa_dir = na * -s_in;
        const Vec2 ob_dir = nb * -s_in;
        const std::uint32_t oa = vertex(p + oa_dir * _hw, oa_dir, rgba, outer_rail);
        std::uint32_t last = oa;
        if (style.joint == LineJoint::ROUND) {
            const double sweep = std::atan2(oa_dir.cross(ob_dir), oa_dir.dot(ob_dir));
            last = arc(inner, p, oa, oa_dir, sweep, rgba, outer_rail);
        }
        const std::uint32_t ob = vertex(p + ob_dir * _hw, ob_dir, rgba, outer_rail);
        _list.add_triangle(inner, last, ob);
        assign(oa, ob);
        return s;
    }

private:
    DrawList& _list;
    double _hw;
    bool _rim;
    Scratch& _s;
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
                     const StrokeStyle& style, double feather) {
    if (colors.empty() || (colors.size() != 1 && colors.size() != points.size())) return;
    thread_local Scratch s;
    clean_points(points, colors, style.closed, s);
    const std::size_t n = s.points.size();
    if (n < 2) return;
    const bool closed = style.closed && n >= 3;
    const double hw = (style.width > 0.0 ? style.width : 1.0) * 0.5;
    const bool rim = feather > 0.0;
    s.left.clear();
    s.right.clear();
    s.begin_cap.clear();
    s.end_cap.clear();
    Builder b(list, hw, rim, s);

    const std::size_t segments = closed ? n : n - 1;
    auto seg_dir = [&](std::size_t k) { return (s.points[(k + 1) % n] - s.points[k]).normalized(); };
    auto seg_len = [&](std::size_t k) { return s.points[(k + 1) % n].distance_to(s.points[k]); };

    Section first;
    Section prev;
    for (std::size_t i = 0; i < n; ++i) {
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
    if (!rim) return;

    if (closed) {
        add_edge_feather(list, s.left, feather, true);
        add_edge_feather(list, s.right, feather, true);
        return;
    }
    s.loop.assign(s.left.begin(), s.left.end());
    s.loop.insert(s.loop.end(), s.end_cap.begin(), s.end_cap.end());
    s.loop.insert(s.loop.end(), s.right.rbegin(), s.right.rend());
    s.loop.insert(s.loop.end(), s.begin_cap.begin(), s.begin_cap.end());
    add_edge_feather(list, s.loop, feather, true);
}

}  // namespace zk

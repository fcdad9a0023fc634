#include "engine/render/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Points closer than this (px) are one point; drawing coordinates are pixels.
constexpr double SAME_POINT = 1e-7;

double cross3(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - a); }

// The polygon without repeated neighbours or a closing copy of the first point, as indices.
// Filled into a reused buffer: polygons are triangulated every frame by animated drawings.
std::vector<std::uint32_t>& distinct_corners(std::span<const Vec2> points) {
    thread_local std::vector<std::uint32_t> idx;
    idx.clear();
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        if (!idx.empty() && (points[i] - points[idx.back()]).length_squared() <= SAME_POINT * SAME_POINT) continue;
        idx.push_back(i);
    }
    while (idx.size() > 1 && (points[idx.back()] - points[idx.front()]).length_squared() <= SAME_POINT * SAME_POINT) {
        idx.pop_back();
    }
    return idx;
}

double signed_area(std::span<const Vec2> points, const std::vector<std::uint32_t>& idx) {
    double twice = 0.0;
    for (std::size_t i = 0; i < idx.size(); ++i) {
        twice += points[idx[i]].cross(points[idx[(i + 1) % idx.size()]]);
    }
    return twice * 0.5;
}

bool all_on_one_line(std::span<const Vec2> points, const std::vector<std::uint32_t>& idx) {
    const Vec2 a = points[idx[0]];
    const Vec2 b = points[idx[1]];
    for (std::size_t i = 2; i < idx.size(); ++i) {
        if (std::abs(cross3(a, b, points[idx[i]])) > SAME_POINT * (b - a).length()) return false;
    }
    return true;
}

bool on_segment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) - SAME_POINT <= p.x && p.x <= std::max(a.x, b.x) + SAME_POINT &&
           std::min(a.y, b.y) - SAME_POINT <= p.y && p.y <= std::max(a.y, b.y) + SAME_POINT;
}

int side(double v) { return v > SAME_POINT ? 1 : (v < -SAME_POINT ? -1 : 0); }

// Closed segments ab and cd share at least one point.
bool segments_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Most pairs of a polygon's sides lie apart: their boxes already tell.
    if (std::max(a.x, b.x) + SAME_POINT < std::min(c.x, d.x) || std::max(c.x, d.x) + SAME_POINT < std::min(a.x, b.x) ||
        std::max(a.y, b.y) + SAME_POINT < std::min(c.y, d.y) || std::max(c.y, d.y) + SAME_POINT < std::min(a.y, b.y)) {
        return false;
    }
    const int d1 = side(cross3(c, d, a));
    const int d2 = side(cross3(c, d, b));
    const int d3 = side(cross3(a, b, c));
    const int d4 = side(cross3(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && on_segment(c, d, a)) || (d2 == 0 && on_segment(c, d, b)) ||
           (d3 == 0 && on_segment(a, b, c)) || (d4 == 0 && on_segment(a, b, d));
}

bool corners_simple(std::span<const Vec2> points, const std::vector<std::uint32_t>& idx) {
    const std::size_t n = idx.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = points[idx[i]];
        const Vec2 b = points[idx[(i + 1) % n]];
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            const Vec2 c = points[idx[j]];
            const Vec2 d = points[idx[(j + 1) % n]];
            if (neighbours) {
                // Neighbours share a corner; they fold onto each other only when collinear and overlapping.
                const Vec2 shared = j == i + 1 ? b : a;
                const Vec2 far_i = j == i + 1 ? a : b;
                const Vec2 far_j = j == i + 1 ? d : c;
                if (n > 3 && side(cross3(shared, far_i, far_j)) == 0 && (far_i - shared).dot(far_j - shared) > 0.0) {
                    return false;
                }
                continue;
            }
            if (segments_meet(a, b, c, d)) return false;
        }
    }
    return true;
}

bool inside_triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p, double orientation) {
    return cross3(a, b, p) * orientation >= -SAME_POINT && cross3(b, c, p) * orientation >= -SAME_POINT &&
           cross3(c, a, p) * orientation >= -SAME_POINT;
}

// Classic ear clipping over a ring of corners. With force, a ring with no ear left (a fold)
// is clipped at its most convex corner instead of giving up.
void clip_ears(std::span<const Vec2> points, std::vector<std::uint32_t>& ring, double orientation, bool force,
               std::vector<std::uint32_t>& out) {
    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        i %= n;
        const std::uint32_t ia = ring[(i + n - 1) % n];
        const std::uint32_t ib = ring[i];
        const std::uint32_t ic = ring[(i + 1) % n];
        const Vec2 a = points[ia];
        const Vec2 b = points[ib];
        const Vec2 c = points[ic];
        const double turn = cross3(a, b, c) * orientation;
        bool ear = false;
        if (std::abs(turn) <= SAME_POINT) {
            // A straight-through corner adds no area: drop it.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            continue;
        }
        if (turn > 0.0) {
            ear = true;
            for (std::size_t k = 0; k < n && ear; ++k) {
                const std::uint32_t ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                const Vec2 p = points[ik];
                if (p == a || p == b || p == c) continue;
                ear = !inside_triangle(a, b, c, p, orientation);
            }
        }
        if (ear || (force && misses >= n && turn > 0.0) || (force && misses >= 2 * n)) {
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            continue;
        }
        if (misses >= 2 * n) return;  // numerically stuck and not forced: leave the rest unfilled
        ++misses;
        ++i;
    }
    if (ring.size() == 3 && std::abs(cross3(points[ring[0]], points[ring[1]], points[ring[2]])) > SAME_POINT) {
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    }
}

}  // namespace

bool Triangulator::is_simple(std::span<const Vec2> points) {
    const std::vector<std::uint32_t>& idx = distinct_corners(points);
    return idx.size() >= 3 && corners_simple(points, idx);
}

PolygonResult Triangulator::triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out,
                                        bool fill_folds) {
    std::vector<std::uint32_t>& idx = distinct_corners(points);
    if (idx.size() < 3 || all_on_one_line(points, idx)) return PolygonResult::DEGENERATE;
    const double area = signed_area(points, idx);
    const bool simple = corners_simple(points, idx);
    if (!simple && !fill_folds) return PolygonResult::NOT_SIMPLE;
    clip_ears(points, idx, area >= 0.0 ? 1.0 : -1.0, !simple, out);
    return simple ? PolygonResult::DRAWN : PolygonResult::NOT_SIMPLE;
}

}  // namespace zk

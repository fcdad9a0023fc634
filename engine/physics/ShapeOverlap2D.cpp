/*
 * Turns shapes into world-space point chains with a radius and tests two such chains for overlap.
 * place_shape appends the points that outline_shape works out to a buffer shared by many shapes
 * and records their range, radius and box. shapes_overlap then goes from cheap to costly: the
 * boxes, the distance between the edges, and last whether one chain holds the other. A placed
 * shape means nothing without the buffer it was placed in, so both must be passed together.
 */
#include "engine/physics/ShapeOverlap2D.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Squared distance between segments p1-q1 and p2-q2; either may be a single point.
double segment_distance_squared(Vec2 p1, Vec2 q1, Vec2 p2, Vec2 q2) {
    // Compared with squared lengths, so a segment up to 1e-9 long counts as a point. This keeps
    // the divisions by a and e below away from zero.
    constexpr double DEGENERATE = 1e-18;
    const Vec2 d1 = q1 - p1;
    const Vec2 d2 = q2 - p2;
    const Vec2 r = p1 - p2;
    const double a = d1.length_squared();
    const double e = d2.length_squared();
    const double f = d2.dot(r);
    double s = 0.0;
    double t = 0.0;
    if (a <= DEGENERATE && e <= DEGENERATE) {
        return r.length_squared();
    }
    if (a <= DEGENERATE) {
        t = clampd(f / e, 0.0, 1.0);
    } else {
        const double c = d1.dot(r);
        if (e <= DEGENERATE) {
            s = clampd(-c / a, 0.0, 1.0);
        } else {
            const double b = d1.dot(d2);
            const double denom = a * e - b * b;
            // Parallel segments give a zero denominator. Any s serves as a start then, so 0 is
            // taken and t is fitted to it.
            s = denom > 0.0 ? clampd((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // Once t is clamped to an end of the second segment, the s found before no longer fits
            // and is worked out again for that end. For (0,0)-(10,0) and (12,5)-(12,1), s is cut
            // from 1.2 to 1, t from 1.25 to 1, and s stays 1: the squared distance is 4 + 1 = 5.
            if (t < 0.0) {
                t = 0.0;
                s = clampd(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = clampd((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length_squared();
}

// Even-odd rule, so concave polygons work too.
bool polygon_contains(std::span<const Vec2> polygon, Vec2 p) {
    // Counts the edges crossed by a ray from p toward +x; each crossing flips the answer. An edge
    // counts only when its ends differ in being above p.y, so a corner at that height is not
    // counted twice and a level edge is skipped before the division by b.y - a.y. Starting j at
    // the last point closes the chain.
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Edges of a chain: a closed one wraps around, a single point is one edge of no length.
std::size_t edge_count(std::size_t points, bool closed) {
    if (points < 2) {
        return 1;
    }
    return closed ? points : points - 1;
}

bool boundaries_within(std::span<const Vec2> a, bool a_closed, std::span<const Vec2> b, bool b_closed,
                       double reach) {
    const double reach_squared = reach * reach;
    const std::size_t a_edges = edge_count(a.size(), a_closed);
    const std::size_t b_edges = edge_count(b.size(), b_closed);
    for (std::size_t i = 0; i < a_edges; ++i) {
        const Vec2 a0 = a[i];
        // The modulo joins the last point of a closed chain to the first and a single point to
        // itself. An open chain stops before it would wrap.
        const Vec2 a1 = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b_edges; ++j) {
            if (segment_distance_squared(a0, a1, b[j], b[(j + 1) % b.size()]) <= reach_squared) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool outline_shape(const Shape2D& shape, const Transform2D& xf, std::vector<Vec2>& points, double& radius) {
    // The shape's own rotation and offset act first, then the owner's placement.
    const Transform2D local = xf * Transform2D::from(shape.rotation, shape.offset);
    const Vec2 scale = xf.scale();
    // Under uneven scale a circle stays a circle, with the larger factor: radius 5 at scale (2, 3)
    // becomes 15.
    const double radius_scale = std::max(std::abs(scale.x), std::abs(scale.y));
    radius = 0.0;
    switch (shape.kind) {
    case Shape2D::Kind::CIRCLE:
        radius = shape.radius * radius_scale;
        points.push_back(local.origin);
        return false;
    case Shape2D::Kind::CAPSULE: {
        radius = shape.radius * radius_scale;
        // The length includes both caps, so the core is what remains between their centres: length
        // 40 and radius 10 give points at -10 and 10. A capsule no longer than its two caps
        // shrinks to one point, which is a circle.
        const double half_core = std::max(0.5 * shape.size.x - shape.radius, 0.0);
        points.push_back(local.xform({-half_core, 0.0}));
        if (half_core > 0.0) {
            points.push_back(local.xform({half_core, 0.0}));
        }
        return false;
    }
    case Shape2D::Kind::RECT: {
        const Vec2 h = shape.size * 0.5;
        for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
            points.push_back(local.xform(corner));
        }
        return true;
    }
    case Shape2D::Kind::POLYGON:
    case Shape2D::Kind::SEGMENT:
    case Shape2D::Kind::POLYLINE:
        for (const Vec2 p : shape.points) {
            points.push_back(local.xform(p));
        }
        return shape.kind == Shape2D::Kind::POLYGON;
    }
    return false;
}

bool place_shape(const Shape2D& shape, const Transform2D& xf, std::vector<Vec2>& points, PlacedShape& placed) {
    // Kept as an index, because appending may move the buffer. It is also the size to go back to
    // on failure.
    const std::size_t first = points.size();
    double radius = 0.0;
    const bool closed = outline_shape(shape, xf, points, radius);
    const std::size_t count = points.size() - first;
    const auto finite = [](Vec2 p) { return is_finite(p.x) && is_finite(p.y); };
    if (count == 0 || !is_finite(radius) ||
        !std::all_of(points.begin() + static_cast<std::ptrdiff_t>(first), points.end(), finite)) {
        points.resize(first);
        return false;
    }
    Aabb2 box{points[first], points[first]};
    for (std::size_t i = first + 1; i < points.size(); ++i) {
        box = box.merged({points[i], points[i]});
    }
    const Vec2 grow{radius, radius};
    // A polygon of fewer than three points has no inside and is treated as an open chain. The box
    // is grown by the radius, or the box test would reject shapes that touch only by their rounded
    // rim.
    placed = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
              closed && count >= 3, radius, {box.min - grow, box.max + grow}};
    return true;
}

bool shapes_overlap(const PlacedShape& a, std::span<const Vec2> a_points, const PlacedShape& b,
                    std::span<const Vec2> b_points) {
    if (!a.box.overlaps(b.box)) {
        return false;
    }
    const auto pa = a_points.subspan(a.first, a.count);
    const auto pb = b_points.subspan(b.first, b.count);
    // Distance between the cores is compared with the sum of the radii, which is the same as
    // testing the swept outlines. When this fails no edges cross, so one point of each chain is
    // enough to tell whether the whole of it lies inside the other.
    if (boundaries_within(pa, a.closed, pb, b.closed, a.radius + b.radius)) {
        return true;
    }
    // Apart boundaries: they overlap only if one lies wholly inside the other.
    return (a.closed && polygon_contains(pa, pb[0])) || (b.closed && polygon_contains(pb, pa[0]));
}

}  // namespace zk

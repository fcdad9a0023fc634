// Shapes placed in the world as the trigger code tests them: a chain of points swept by a radius.
// Rectangles and polygons are closed chains (their inside counts), segments and polylines open
// ones, a circle is one point with its radius and a capsule its core segment with its radius.
#pragma once

#include "engine/math/Transform2D.h"
#include "engine/physics/Shape2D.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zk {

struct Aabb2 {
    Vec2 min;
    Vec2 max;

    // Touching boxes overlap.
    constexpr bool overlaps(const Aabb2& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    constexpr Aabb2 merged(const Aabb2& o) const {
        return {{min.x < o.min.x ? min.x : o.min.x, min.y < o.min.y ? min.y : o.min.y},
                {max.x > o.max.x ? max.x : o.max.x, max.y > o.max.y ? max.y : o.max.y}};
    }
};

struct PlacedShape {
    std::uint32_t first = 0;  // into the point buffer it was placed in
    std::uint32_t count = 0;
    bool closed = false;
    double radius = 0.0;
    Aabb2 box;
};

// The shape's points in the frame xf maps to, in order (the capsule's core ends, the rectangle's
// corners), appended to points. Returns whether the chain is closed; radius gets the swept radius,
// scaled by the larger scale of xf.
bool outline_shape(const Shape2D& shape, const Transform2D& xf, std::vector<Vec2>& points, double& radius);

// Places the shape by xf, its points appended to points. False (nothing appended) for a shape
// with no points or a point that is not finite.
bool place_shape(const Shape2D& shape, const Transform2D& xf, std::vector<Vec2>& points, PlacedShape& placed);

// Touching counts. A closed chain holding the other shape whole overlaps it.
bool shapes_overlap(const PlacedShape& a, std::span<const Vec2> a_points, const PlacedShape& b,
                    std::span<const Vec2> b_points);

}  // namespace zk

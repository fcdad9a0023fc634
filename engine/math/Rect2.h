// Axis-aligned rectangle: position is the top-left corner.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

// Tests points and overlaps against a half-open box: the left and top edges belong to it, the
// right and bottom edges do not. Rectangles that only share an edge therefore do not intersect,
// and a zero or negative width or height contains no point.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5; }
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // Each side moves out by `by`, so 10 x 4 grown by 1 is 12 x 6. A negative value shrinks and
    // can make the size negative.
    constexpr Rect2 grown(double by) const {
        return {position - Vec2{by, by}, size + Vec2{2.0 * by, 2.0 * by}};
    }
    constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace zk

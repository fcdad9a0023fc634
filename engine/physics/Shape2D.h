// A collision shape in its owner's frame. Rectangles are centred on their offset.
#pragma once

#include "engine/math/Vec2.h"

#include <utility>
#include <vector>

namespace zk {

struct Shape2D {
    enum class Kind { CIRCLE, RECT, POLYGON, SEGMENT, POLYLINE };

    Kind kind = Kind::CIRCLE;
    Vec2 offset;
    double radius = 0.0;          // CIRCLE
    Vec2 size;                    // RECT: full width and height
    std::vector<Vec2> points;     // POLYGON (closed, convex or not), SEGMENT (2), POLYLINE (open)
    bool disabled = false;

    static Shape2D circle(double radius, Vec2 offset = {}) {
        Shape2D s;
        s.kind = Kind::CIRCLE;
        s.radius = radius;
        s.offset = offset;
        return s;
    }
    static Shape2D rect(Vec2 size, Vec2 offset = {}) {
        Shape2D s;
        s.kind = Kind::RECT;
        s.size = size;
        s.offset = offset;
        return s;
    }
    static Shape2D polygon(std::vector<Vec2> points, Vec2 offset = {}) {
        return with_points(Kind::POLYGON, std::move(points), offset);
    }
    static Shape2D segment(Vec2 a, Vec2 b) { return with_points(Kind::SEGMENT, {a, b}, {}); }
    static Shape2D polyline(std::vector<Vec2> points) {
        return with_points(Kind::POLYLINE, std::move(points), {});
    }

private:
    static Shape2D with_points(Kind kind, std::vector<Vec2> points, Vec2 offset) {
        Shape2D s;
        s.kind = kind;
        s.points = std::move(points);
        s.offset = offset;
        return s;
    }
};

}  // namespace zk

// A collision shape in its owner's frame. Rectangles, polygons and capsules are turned by
// `rotation` about their offset; rectangles and capsules are centred on it.
#pragma once

#include "engine/math/Vec2.h"

#include <utility>
#include <vector>

namespace zk {

struct Shape2D {
    enum class Kind { CIRCLE, RECT, POLYGON, SEGMENT, POLYLINE, CAPSULE };

    Kind kind = Kind::CIRCLE;
    Vec2 offset;
    double rotation = 0.0;        // RECT, POLYGON, CAPSULE
    double radius = 0.0;          // CIRCLE; CAPSULE: its end caps
    Vec2 size;                    // RECT: full width and height; CAPSULE: x is the full length, caps included
    std::vector<Vec2> points;     // POLYGON (closed, convex or not), SEGMENT (2), POLYLINE (open)
    // RECT of a static body: it stops only what comes from its local -y side ("above"), and only
    // while that is at most the margin (px) below its top. Anything rising through it passes.
    bool one_way = false;
    double one_way_margin = 0.0;
    bool disabled = false;

    static Shape2D circle(double radius, Vec2 offset = {}) {
        Shape2D s;
        s.kind = Kind::CIRCLE;
        s.radius = radius;
        s.offset = offset;
        return s;
    }
    static Shape2D rect(Vec2 size, Vec2 offset = {}, double rotation = 0.0) {
        Shape2D s;
        s.kind = Kind::RECT;
        s.size = size;
        s.offset = offset;
        s.rotation = rotation;
        return s;
    }
    static Shape2D one_way_rect(Vec2 size, double margin, Vec2 offset = {}, double rotation = 0.0) {
        Shape2D s = rect(size, offset, rotation);
        s.one_way = true;
        s.one_way_margin = margin;
        return s;
    }
    // Its long axis runs along the local x axis (before rotation).
    static Shape2D capsule(double length, double radius, Vec2 offset = {}, double rotation = 0.0) {
        Shape2D s;
        s.kind = Kind::CAPSULE;
        s.size = {length, 2.0 * radius};
        s.radius = radius;
        s.offset = offset;
        s.rotation = rotation;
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

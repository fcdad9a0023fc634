// Small drawing helpers shared by the backdrop's shapes: points given in units of a shape's size
// around its centre, and a filled triangle.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/CanvasItem.h"

#include <array>

namespace zk {

class Shape {
public:
    Shape() = delete;

    // The point (x, y) in units of s from p.
    static Vec2 at(Vec2 p, double s, double x, double y) { return p + Vec2{x * s, y * s}; }

    static void triangle(CanvasItem& surface, Vec2 a, Vec2 b, Vec2 c, const Color& color) {
        const std::array<Vec2, 3> points = {a, b, c};
        surface.draw_polygon(points, color);
    }
};

}  // namespace zk

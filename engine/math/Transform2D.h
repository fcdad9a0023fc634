// Affine 2D transform: basis columns x and y and an origin. Rotation is clockwise on screen
// for positive angles because y grows downward.
#pragma once

#include "engine/math/Vec2.h"

#include <cmath>

namespace zk {

struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin;

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 origin_) : x(x_), y(y_), origin(origin_) {}

    static Transform2D from(double rotation, Vec2 position, Vec2 scale = {1.0, 1.0}) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
    }

    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    constexpr Vec2 xform(Vec2 v) const { return basis_xform(v) + origin; }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }

    // Valid for any non-degenerate transform; a degenerate one gives the identity basis.
    Transform2D affine_inverse() const {
        const double det = determinant();
        if (det == 0.0) return {Vec2{1.0, 0.0}, Vec2{0.0, 1.0}, -origin};
        const double inv = 1.0 / det;
        const Vec2 ix{y.y * inv, -x.y * inv};
        const Vec2 iy{-y.x * inv, x.x * inv};
        Transform2D t{ix, iy, Vec2{}};
        t.origin = -t.basis_xform(origin);
        return t;
    }
    Vec2 xform_inv(Vec2 v) const { return affine_inverse().xform(v); }

    // this * o applies o first.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }

    double rotation() const { return std::atan2(x.y, x.x); }
    // A mirrored transform reports a negative y scale.
    Vec2 scale() const {
        const double sy = y.length();
        return {x.length(), determinant() < 0.0 ? -sy : sy};
    }
    constexpr bool operator==(const Transform2D&) const = default;
};

}  // namespace zk

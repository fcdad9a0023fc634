// 2D vector in world pixels (y grows downward).
#pragma once

#include <cmath>

namespace zk {

// Holds two doubles and supplies the arithmetic that Rect2 and Transform2D build their positions
// and axes from. Plain operators return new values, the compound ones change the vector in place,
// and == compares exactly, without a tolerance.
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies clockwise from this vector on screen: (1, 0) cross (0, 1) is 1.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr double length_squared() const { return x * x + y * y; }
    double length() const { return std::sqrt(length_squared()); }
    double angle() const { return std::atan2(y, x); }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    Vec2 normalized() const {
        const double l = length();
        // The zero vector stays zero; dividing by its length would give NaN.
        return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Positive angles turn clockwise on screen because y grows downward.
    Vec2 rotated(double a) const {
        const double c = std::cos(a), s = std::sin(a);
        return {x * c - y * s, x * s + y * c};
    }
    // A quarter turn counterclockwise on screen, the same as rotated(-PI / 2) without the
    // rounding: (1, 0) becomes (0, -1), which points up.
    constexpr Vec2 orthogonal() const { return {y, -x}; }
    static Vec2 from_angle(double a) { return {std::cos(a), std::sin(a)}; }
};

constexpr Vec2 operator*(double s, Vec2 v) { return v * s; }

}  // namespace zk

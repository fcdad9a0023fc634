// RGBA colour with channels from 0 to 1.
#pragma once

namespace zk {

struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(double s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // RGB toward white by k; alpha unchanged.
    constexpr Color lightened(double k) const {
        return {r + (1.0 - r) * k, g + (1.0 - g) * k, b + (1.0 - b) * k, a};
    }
    // RGB toward black by k; alpha unchanged.
    constexpr Color darkened(double k) const { return {r * (1.0 - k), g * (1.0 - k), b * (1.0 - k), a}; }
    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    // Per channel, alpha included.
    constexpr Color lerp(const Color& o, double t) const { return *this + (o - *this) * t; }

    static const Color WHITE;
};

inline constexpr Color Color::WHITE{1.0, 1.0, 1.0, 1.0};

}  // namespace zk

// RGBA colour with channels from 0 to 1.
#pragma once

#include <cmath>

namespace zk {

// Does per-channel arithmetic on an RGBA value held as four doubles, opaque white by default. The
// operators and helpers return new colours and never clamp, so a sum or difference can leave 0..1.
// lerp is built from the operators, while from_hsv turns hue, saturation and value into channels.
struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled along with RGB, which lerp needs to blend it. To dim a colour without fading
    // it, use darkened.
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

    // Hue in turns (any value, taken modulo 1), saturation and value 0..1.
    static Color from_hsv(double h, double s, double v, double alpha = 1.0) {
        // Subtracting the floor also wraps negative hues: h = -0.25 becomes 0.75, so turn is 4.5,
        // sector 4 and f 0.5.
        const double turn = (h - std::floor(h)) * 6.0;
        // A tiny negative h can round to a full 1.0 above, making turn 6; the % 6 brings that back
        // to sector 0.
        const int sector = static_cast<int>(turn) % 6;
        const double f = turn - std::floor(turn);
        const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
        switch (sector) {
            case 0: return {v, t, p, alpha};
            case 1: return {q, v, p, alpha};
            case 2: return {p, v, t, alpha};
            case 3: return {p, q, v, alpha};
            case 4: return {t, p, v, alpha};
            default: return {v, p, q, alpha};
        }
    }

    static const Color WHITE;
};

inline constexpr Color Color::WHITE{1.0, 1.0, 1.0, 1.0};

}  // namespace zk

// Small numeric helpers used by drawing and physics formulas.
#pragma once

#include <algorithm>
#include <cmath>

namespace zk {

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

template <class T>
constexpr T lerp(T a, T b, double t) { return a + (b - a) * t; }

constexpr double clampd(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// from stepped toward to by at most max_delta (>= 0), never past it.
constexpr double move_toward(double from, double to, double max_delta) {
    return from + clampd(to - from, -max_delta, max_delta);
}

// a − floor(a / m)·m: always in [0, m) for m > 0.
inline double posmod(double a, double m) { return a - std::floor(a / m) * m; }
inline double frac(double a) { return posmod(a, 1.0); }

// The signed shortest turn from angle `from` to angle `to`, in [-PI, PI).
inline double angle_difference(double from, double to) { return posmod(to - from + PI, TAU) - PI; }
// From `from` toward `to` along the shorter arc; the result is not reduced to one turn.
inline double lerp_angle(double from, double to, double f) { return from + angle_difference(from, to) * f; }

inline double smoothstep(double e0, double e1, double x) {
    const double u = clampd((x - e0) / (e1 - e0), 0.0, 1.0);
    return u * u * (3.0 - 2.0 * u);
}

// Finite doubles only: integer conversions of outside numbers go through this first.
inline bool is_finite(double v) { return std::isfinite(v); }

}  // namespace zk

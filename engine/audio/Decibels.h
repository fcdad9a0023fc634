// Conversions between linear gain and decibels, the unit every audio volume is given in.
#pragma once

#include <cmath>
#include <limits>

namespace zk {

// 0 (or less) is silence: minus infinity.
inline double linear_to_db(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}
// Minus infinity gives 0.
inline double db_to_linear(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace zk

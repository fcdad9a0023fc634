// Plain measures of mixed float samples for the sound tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk::test {

inline float peak_of(const std::vector<float>& s) {
    float peak = 0.0f;
    for (const float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The largest jump between neighbouring samples.
inline float largest_step(const std::vector<float>& s) {
    float step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

}  // namespace zk::test

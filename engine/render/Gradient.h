// Colour stops along 0..1, sampled with linear interpolation: radial gradient images and
// colour runs along strokes.
#pragma once

#include "engine/math/Color.h"

#include <initializer_list>
#include <vector>

namespace zk {

struct GradientStop {
    double offset = 0.0;
    Color color;
};

class Gradient {
public:
    // Stops are sorted by offset; without any the gradient is opaque white.
    Gradient(std::initializer_list<GradientStop> stops);
    explicit Gradient(std::vector<GradientStop> stops);

    // Before the first stop its colour, after the last the last one's.
    Color sample(double t) const;
    const std::vector<GradientStop>& stops() const { return _stops; }

private:
    std::vector<GradientStop> _stops;
};

}  // namespace zk

/*
 * Sorts the stops once at construction, so that sample can find the pair around t in a single
 * forward scan.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace zk {

Gradient::Gradient(std::initializer_list<GradientStop> stops) : Gradient(std::vector<GradientStop>(stops)) {}

Gradient::Gradient(std::vector<GradientStop> stops) : _stops(std::move(stops)) {
    // Stops with equal offsets keep the order given, so two at 0.5 form a hard edge: t of 0.5
    // takes the first, and anything above it starts from the second.
    std::stable_sort(_stops.begin(), _stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
}

Color Gradient::sample(double t) const {
    if (_stops.empty()) return {};
    if (t <= _stops.front().offset) return _stops.front().color;
    for (std::size_t i = 1; i < _stops.size(); ++i) {
        const GradientStop& hi = _stops[i];
        if (t > hi.offset) continue;
        const GradientStop& lo = _stops[i - 1];
        const double span = hi.offset - lo.offset;
        // With stops at 0.2 and 0.6, t of 0.3 blends a quarter of the way.
        return span > 0.0 ? lo.color.lerp(hi.color, (t - lo.offset) / span) : hi.color;
    }
    return _stops.back().color;
}

}  // namespace zk

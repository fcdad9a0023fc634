/*
 * Keeps one row per screen column: reset sizes the list and clears it, hide_from then fills in
 * single bands, and from_over answers for a span, so reset has to come first.
 */
#include "race/backdrop/HiddenRows.h"

#include <algorithm>
#include <cmath>

namespace zk {

void HiddenRows::reset(double width) {
    const auto count = static_cast<std::size_t>(std::max(std::ceil(width / BAND), 0.0));
    _from.assign(count, NOWHERE);
    _highest = NOWHERE;
}

void HiddenRows::hide_from(std::size_t band, double y) {
    if (band >= _from.size()) return;
    _from[band] = y;
    _highest = std::min(_highest, y);
}

double HiddenRows::from_over(double x0, double x1) const {
    if (_from.empty() || x1 <= x0) return NOWHERE;
    // Off the screen nothing is drawn anyway: only the bands on it count.
    const double first = std::max(std::floor(x0 / BAND), 0.0);
    const double last = std::min(std::ceil(x1 / BAND) - 1.0, static_cast<double>(_from.size()) - 1.0);
    if (first > last) return NOWHERE;
    const auto begin = _from.begin() + static_cast<std::ptrdiff_t>(first);
    // The largest y wins: with bands at 300 and 420 the span is hidden from 420, and a single
    // NOWHERE band makes the answer NOWHERE.
    return *std::max_element(begin, _from.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

}  // namespace zk

/*
 * Averages absolute second differences, which take three offsets: 10, 12, 14 adds 0, while 10, 12,
 * 15 adds |15 - 24 + 10| = 1.
 */
#include "dev/JitterMeter.h"

#include <cmath>

namespace zk {

void JitterMeter::add(double offset, double t) {
    _last = {_last[1], _last[2], offset};
    if (_count < 3) ++_count;
    if (_count < 3 || t <= SETTLE_TIME) return;
    _sum += std::abs(_last[2] - 2.0 * _last[1] + _last[0]);
    ++_samples;
}

std::optional<double> JitterMeter::report(double t) {
    if (t < _next_report || _samples == 0) return std::nullopt;
    const double mean = _sum / _samples;
    _sum = 0.0;
    _samples = 0;
    _next_report += REPORT_EVERY;
    return mean;
}

}  // namespace zk

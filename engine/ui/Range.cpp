/*
 * Passes new values, and the old one after a change of range or step, through _snapped; only
 * set_value emits.
 */
#include "engine/ui/Range.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {

void Range::set_range(double min, double max) {
    _min = min;
    _max = std::max(max, min);
    set_value_no_signal(_value);
}

void Range::set_step(double step) {
    _step = std::max(step, 0.0);
    set_value_no_signal(_value);
}

double Range::_snapped(double value) const {
    if (!is_finite(value)) return _value;
    // Steps count from _min. In 0..10 by 4, 9 becomes 8, while 10 rounds to 12 and the clamp
    // returns it to 10.
    if (_step > 0.0) value = _min + std::round((value - _min) / _step) * _step;
    return clampd(value, _min, _max);
}

void Range::set_value(double value) {
    const double v = _snapped(value);
    if (v == _value) return;
    _value = v;
    queue_redraw();
    value_changed.emit(v);
}

void Range::set_value_no_signal(double value) {
    _value = _snapped(value);
    queue_redraw();
}

}  // namespace zk

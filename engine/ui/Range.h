// A control that shows or sets a value in a range, optionally in steps: the base of sliders
// and progress bars.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class Range : public Control {
public:
    explicit Range(std::string name) : Control(std::move(name)) {}

    double min_value() const { return _min; }
    double max_value() const { return _max; }
    // A max below min is raised to min; the value is kept in the new range.
    void set_range(double min, double max);
    double step() const { return _step; }
    // 0 or less: any value.
    void set_step(double step);

    double value() const { return _value; }
    // Snapped to the step and clamped to the range (a value that is not a number is refused);
    // emits value_changed when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    // Where the value lies in the range, 0..1.
    double ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

    Signal<double> value_changed;

private:
    double _snapped(double value) const;

    double _min = 0.0;
    double _max = 1.0;
    double _step = 0.0;
    double _value = 0.0;
};

}  // namespace zk

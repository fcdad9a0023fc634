// A bar filled from the left in proportion to a value in a range. It only shows, so the
// pointer passes through it.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    double min_value() const { return _min; }
    double max_value() const { return _max; }
    // A max below min is raised to min.
    void set_range(double min, double max);
    double value() const { return _value; }
    // Clamped to the range.
    void set_value(double value);
    double ratio() const;

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;

private:
    double _min = 0.0;
    double _max = 1.0;
    double _value = 0.0;
};

}  // namespace zk

// A horizontal slider over a range, in steps. Dragging moves the value with the pointer (a
// press jumps to it), and left and right (keys, d-pad, stick) move it a step while focused.
// Every change emits value_changed; the end of a drag emits drag_ended.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class HSlider : public Control {
public:
    // Without a step, keys and joypad move a twentieth of the range.
    static constexpr double KEY_FRACTION = 0.05;

    explicit HSlider(std::string name = "HSlider");

    double min_value() const { return _min; }
    double max_value() const { return _max; }
    // A max below min is raised to min; the value is kept in the new range.
    void set_range(double min, double max);
    double step() const { return _step; }
    // 0 or less: any value.
    void set_step(double step);

    double value() const { return _value; }
    // Snapped to the step, clamped to the range; emits value_changed when it changes.
    void set_value(double value);
    void set_value_no_signal(double value);
    // Where the value lies in the range, 0..1.
    double ratio() const;

    bool is_dragging() const { return _dragging; }

    Signal<double> value_changed;
    Signal<> drag_ended;

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;
    bool gui_input(const GuiEvent& event) override;

private:
    double _snapped(double value) const;
    double _value_at(double x) const;
    bool _highlighted() const;

    double _min = 0.0;
    double _max = 1.0;
    double _step = 0.0;
    double _value = 0.0;
    bool _dragging = false;
};

}  // namespace zk

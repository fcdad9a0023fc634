// A horizontal slider over a range, in steps. Dragging moves the value with the pointer (a
// press jumps to it), and left and right (keys, d-pad, stick) move it a step while focused.
// Every change emits value_changed; the end of a drag emits drag_ended.
#pragma once

#include "engine/ui/Range.h"

namespace zk {

class HSlider : public Range {
public:
    // Without a step, keys and joypad move a twentieth of the range.
    static constexpr double KEY_FRACTION = 0.05;

    explicit HSlider(std::string name = "HSlider");

    bool is_dragging() const { return _dragging; }

    Signal<> drag_ended;

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;
    bool gui_input(const GuiEvent& event) override;

private:
    double _value_at(double x) const;
    bool _highlighted() const;

    bool _dragging = false;
};

}  // namespace zk

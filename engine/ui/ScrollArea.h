// Shows its first visible Control child, the content, at the area's width and at least its
// height, and scrolls it vertically when it is taller: by the mouse wheel (also over controls
// inside), by dragging the bar at the right edge or the area's own background, and to keep the
// focused control in view. Drawing and pointer hits are clipped to the area. Its minimum
// height is only the custom one, so a parent decides how tall it is.
#pragma once

#include "engine/ui/Container.h"

namespace zk {

class ScrollArea : public Container {
public:
    static constexpr double WHEEL_STEP = 48.0;    // px per notch of the wheel
    static constexpr double MIN_GRABBER = 24.0;   // px, the shortest the bar's grabber gets

    explicit ScrollArea(std::string name = "ScrollArea");

    // Pixels of content scrolled above the top edge, 0..max_scroll().
    double scroll() const { return _scroll; }
    void set_scroll(double px);
    double max_scroll() const;
    // Scrolls as little as it takes to show the control (a descendant), its top first.
    void ensure_visible(const Control& descendant);

protected:
    Vec2 content_minimum_size() const override;
    void layout_children() override;
    void draw() override;
    bool gui_input(const GuiEvent& event) override;

private:
    enum class Drag { NONE, BAR, CONTENT };

    Control* _content() const;
    bool _shows_bar() const;
    Rect2 _grabber_rect() const;

    double _scroll = 0.0;
    double _content_height = 0.0;
    Drag _drag = Drag::NONE;
    double _drag_from_y = 0.0;
    double _drag_from_scroll = 0.0;
};

}  // namespace zk

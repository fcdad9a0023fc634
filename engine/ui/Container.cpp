/*
 * Gives derived containers the means to pick out their children and set their rectangles. A
 * child's minimum size and flags become a rectangle one axis at a time, and applying it lays out
 * the child's own children in turn.
 */
#include "engine/ui/Container.h"

#include <algorithm>

namespace zk {
namespace {

// Start and length of the child on one axis of its cell.
std::pair<double, double> fit_axis(unsigned flags, double start, double length, double minimum) {
    // FILL wins over the shrink flags, and centre over end. A minimum of 30 in a cell of 100
    // starting at 10 begins at 45 when centred and at 80 at the end.
    if ((flags & Control::SIZE_FILL) != 0) return {start, length};
    const double spare = length - minimum;
    if ((flags & Control::SIZE_SHRINK_CENTER) != 0) return {start + spare * 0.5, minimum};
    if ((flags & Control::SIZE_SHRINK_END) != 0) return {start + spare, minimum};
    return {start, minimum};
}

}  // namespace

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::PASS); }

std::vector<Control*> Container::laid_out_children() const {
    std::vector<Control*> list;
    for (const std::unique_ptr<Node>& child : children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c != nullptr && c->is_visible()) list.push_back(c);
    }
    return list;
}

void Container::fit_child(Control& child, const Rect2& cell) {
    const Vec2 minimum = child.minimum_size();
    const auto [x, w] = fit_axis(child.h_size_flags(), cell.position.x, cell.size.x, minimum.x);
    const auto [y, h] = fit_axis(child.v_size_flags(), cell.position.y, cell.size.y, minimum.y);
    child._apply_rect({x, y, w, h});
}

Vec2 Container::largest_child_minimum() const {
    // Width and height are taken separately, so they may come from different children.
    Vec2 largest;
    for (const Control* c : laid_out_children()) {
        const Vec2 m = c->minimum_size();
        largest = Vec2(std::max(largest.x, m.x), std::max(largest.y, m.y));
    }
    return largest;
}

}  // namespace zk

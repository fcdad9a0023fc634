#include "engine/ui/Panel.h"

#include "engine/ui/Theme.h"

namespace zk {

// A panel is a surface: pointer events on it stay off whatever lies below.
Panel::Panel(std::string name) : Container(std::move(name)) { set_mouse_filter(MouseFilter::STOP); }

Vec2 Panel::content_minimum_size() const { return largest_child_minimum() + theme().panel.minimum_size(); }

void Panel::layout_children() {
    const Rect2 inner = theme().panel.content_rect(Rect2({0, 0}, size()));
    for (Control* c : laid_out_children()) fit_child(*c, inner);
}

void Panel::draw() { theme().panel.draw(*this, Rect2({0, 0}, size())); }

}  // namespace zk

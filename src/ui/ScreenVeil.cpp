/*
 * Covers its whole parent with one flat rectangle and stops the pointer there.
 */
#include "ui/ScreenVeil.h"

namespace zk {

ScreenVeil::ScreenVeil(const Color& p_color, std::string name) : Control(std::move(name)), color(p_color) {
    set_layout_preset(Preset::FULL_RECT);
    set_mouse_filter(MouseFilter::STOP);
}

void ScreenVeil::draw() { draw_rect(Rect2({0.0, 0.0}, size()), color); }

}  // namespace zk

/*
 * Draws one rectangle of the viewport's size and queues a redraw when that size changes.
 */
#include "engine/scene/ShaderRect.h"

#include "engine/render/Viewport.h"

namespace zk {

void ShaderRect::draw() {
    _drawn_size = Viewport::size();
    draw_rect(Rect2({0, 0}, _drawn_size), Color{});
}

void ShaderRect::process(double /*delta*/) {
    if (Viewport::size() != _drawn_size) queue_redraw();
}

}  // namespace zk

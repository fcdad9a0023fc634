/*
 * Entering the tree creates the surface once and ties its draw signal to the subclass's
 * paint_surface; a later entry returns early, so the painter is not connected twice.
 */
#include "race/backdrop/PaintedLayer.h"

#include "engine/scene/CanvasItem.h"

namespace zk {

PaintedLayer::PaintedLayer(std::string name, int p_layer) : CanvasLayer(std::move(name)) { set_layer(p_layer); }

void PaintedLayer::enter_tree() {
    CanvasLayer::enter_tree();
    if (_surface != nullptr) return;
    _surface = make_child<CanvasItem>("Surface");
    _surface->draw_signal.connect(this, [this] { paint_surface(*_surface); });
}

void PaintedLayer::process(double /*delta*/) {
    // Not while paused: the last picture stays.
    if (_surface != nullptr) _surface->queue_redraw();
}

}  // namespace zk

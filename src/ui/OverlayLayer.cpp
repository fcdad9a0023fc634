/*
 * Chains layer, veil and container as parent and child, so that hiding the veil also hides
 * whatever panel a subclass puts in the container.
 */
#include "ui/OverlayLayer.h"

#include "engine/ui/CenterContainer.h"
#include "ui/ScreenVeil.h"

namespace zk {

OverlayLayer::OverlayLayer(std::string name, int p_layer) : CanvasLayer(std::move(name)) {
    set_layer(p_layer);
    set_process_mode(ProcessMode::ALWAYS);
    _veil = make_child<ScreenVeil>();
    _veil->hide();
    _centre = _veil->make_child<CenterContainer>();
    _centre->set_layout_preset(Control::Preset::FULL_RECT);
}

}  // namespace zk

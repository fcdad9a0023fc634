// A screen-space layer: everything below it draws in its own pass, ordered by the layer's
// integer order (the default canvas, where items outside any layer draw, is order 0). A layer
// either follows the current camera, like the world, or is fixed to the screen in window pixels.
#pragma once

#include "engine/core/Node.h"

namespace zk {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer") : Node(std::move(name)) {}

    int layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }
    // Off by default: overlays and menus are fixed to the screen.
    bool follows_camera() const { return _follows_camera; }
    void set_follows_camera(bool follows) { _follows_camera = follows; }
    bool is_visible() const { return _visible; }
    void set_visible(bool visible) { _visible = visible; }

private:
    int _layer = 1;
    bool _follows_camera = false;
    bool _visible = true;
};

}  // namespace zk

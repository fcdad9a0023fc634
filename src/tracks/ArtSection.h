// One slice of a long feature's drawing (a tunnel kilometres long): the owner paints each slice
// into its own item, so the renderer can leave the slices that are off screen undrawn.
#pragma once

#include "engine/scene/Node2D.h"

#include <functional>
#include <string>

namespace zk {

class ArtSection : public Node2D {
public:
    // Paints the part of the feature from x0 to x1 (world px) onto the canvas it is handed.
    using Painter = std::function<void(CanvasItem& canvas, double x0, double x1)>;

    ArtSection(std::string name, double x0, double x1, Painter painter)
        : Node2D(std::move(name)), _x0(x0), _x1(x1), _painter(std::move(painter)) {}

    double x0() const { return _x0; }
    double x1() const { return _x1; }

protected:
    void draw() override { _painter(*this, _x0, _x1); }

private:
    double _x0;
    double _x1;
    Painter _painter;
};

}  // namespace zk

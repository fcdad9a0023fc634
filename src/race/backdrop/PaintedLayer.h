// A screen-space layer holding one drawing surface over the whole screen, painted anew once per
// rendered frame while the game runs; while it is paused the last picture stays. The surface is
// a plain canvas item, so mouse and touch pass through it.
#pragma once

#include "engine/scene/CanvasLayer.h"

#include <string>

namespace zk {

class CanvasItem;

class PaintedLayer : public CanvasLayer {
public:
    PaintedLayer(std::string name, int layer);

    const CanvasItem* surface() const { return _surface; }

protected:
    // Draws the frame's picture onto the surface, whose size is the viewport's.
    virtual void paint_surface(CanvasItem& surface) = 0;

    void enter_tree() override;
    void process(double delta) override;

private:
    CanvasItem* _surface = nullptr;
};

}  // namespace zk

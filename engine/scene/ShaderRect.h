// A rectangle covering the whole viewport, drawn by its ShaderMaterial: full-screen effects
// such as darkness with lights. Put it under a CanvasLayer fixed to the screen.
#pragma once

#include "engine/scene/CanvasItem.h"

namespace zk {

class ShaderRect : public CanvasItem {
public:
    explicit ShaderRect(std::string name = "ShaderRect") : CanvasItem(std::move(name)) {}

protected:
    void draw() override;
    // Follows the viewport's size.
    void process(double delta) override;

private:
    Vec2 _drawn_size;
};

}  // namespace zk

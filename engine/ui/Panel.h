// A box drawn in the theme's panel style that fits its children inside the style's margins.
#pragma once

#include "engine/ui/Container.h"

namespace zk {

class Panel : public Container {
public:
    explicit Panel(std::string name = "Panel");

protected:
    Vec2 content_minimum_size() const override;
    void layout_children() override;
    void draw() override;
};

}  // namespace zk

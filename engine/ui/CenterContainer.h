// Keeps each child at its minimum size in its middle.
#pragma once

#include "engine/ui/Container.h"

namespace zk {

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}

protected:
    Vec2 content_minimum_size() const override { return largest_child_minimum(); }
    void layout_children() override;
};

}  // namespace zk

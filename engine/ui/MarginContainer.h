// Fits each child inside its own rectangle less the margins.
#pragma once

#include "engine/ui/Container.h"
#include "engine/ui/StyleBox.h"

namespace zk {

// Adds the margins to the largest child minimum and takes them off again when placing the
// children. With 8 on each side, a child minimum of 100 by 20 makes 116 by 36.
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}

    const Margins& margins() const { return _margins; }
    void set_margins(const Margins& margins);
    void set_margins(double all) { set_margins(Margins{all, all, all, all}); }

protected:
    Vec2 content_minimum_size() const override { return largest_child_minimum() + _margins.size(); }
    void layout_children() override;

private:
    Margins _margins;
};

}  // namespace zk

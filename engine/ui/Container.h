// A control that places its Control children itself (their anchors and offsets are not used),
// following their minimum sizes and size flags. Hidden children take no room. Containers let
// pointer events pass to their parent by default.
#pragma once

#include "engine/ui/Control.h"

#include <vector>

namespace zk {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

protected:
    // The visible Control children, in order.
    std::vector<Control*> laid_out_children() const;
    // Places the child in the cell: the whole cell on an axis with SIZE_FILL, else its
    // minimum size at the start, centre or end of the cell as its flags say.
    static void fit_child(Control& child, const Rect2& cell);
    // Places the child exactly there, whatever its flags.
    static void place_child(Control& child, const Rect2& rect) { child._apply_rect(rect); }
    // The largest minimum size among the laid-out children.
    Vec2 largest_child_minimum() const;
};

}  // namespace zk

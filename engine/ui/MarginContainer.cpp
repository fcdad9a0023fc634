/*
 * The margins shift and shrink the one rectangle that the children are fitted into, so new margins
 * queue a layout.
 */
#include "engine/ui/MarginContainer.h"

namespace zk {

void MarginContainer::set_margins(const Margins& margins) {
    _margins = margins;
    queue_layout();
}

void MarginContainer::layout_children() {
    const Rect2 inner = _margins.inset(Rect2({0, 0}, size()));
    for (Control* c : laid_out_children()) fit_child(*c, inner);
}

}  // namespace zk

#include "engine/ui/CenterContainer.h"

#include <cmath>

namespace zk {

void CenterContainer::layout_children() {
    const Vec2 box = size();
    for (Control* c : laid_out_children()) {
        const Vec2 m = c->minimum_size();
        // Whole pixels keep the child's edges and text sharp.
        place_child(*c, Rect2(std::floor((box.x - m.x) * 0.5), std::floor((box.y - m.y) * 0.5), m.x, m.y));
    }
}

}  // namespace zk

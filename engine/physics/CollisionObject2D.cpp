#include "engine/physics/CollisionObject2D.h"

namespace zk {

std::size_t CollisionObject2D::add_shape(Shape2D shape) {
    _shapes.push_back(std::move(shape));
    return _shapes.size() - 1;
}

bool CollisionObject2D::set_shape_disabled(std::size_t index, bool disabled) {
    if (index >= _shapes.size()) return false;
    _shapes[index].disabled = disabled;
    return true;
}

}  // namespace zk

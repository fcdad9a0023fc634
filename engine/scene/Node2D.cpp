/*
 * Converts a transform given relative to the parent, or in global space, into the local position,
 * rotation and scale that Node2D stores.
 */
#include "engine/scene/Node2D.h"

namespace zk {

void Node2D::set_transform(const Transform2D& xf) {
    _position = xf.origin;
    _rotation = xf.rotation();
    _scale = xf.scale();
}

Transform2D Node2D::parent_global_transform() const {
    const auto* canvas_parent = dynamic_cast<const CanvasItem*>(parent());
    return canvas_parent != nullptr ? canvas_parent->global_transform() : Transform2D{};
}

void Node2D::set_global_transform(const Transform2D& xf) {
    // Since global = parent * local, local = inverse(parent) * global.
    set_transform(parent_global_transform().affine_inverse() * xf);
}

// Rotation and scale stay as they are.
void Node2D::set_global_position(Vec2 position) {
    _position = parent_global_transform().xform_inv(position);
}

}  // namespace zk

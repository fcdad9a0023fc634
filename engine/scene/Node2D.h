// A canvas item with a position, rotation and scale relative to its CanvasItem parent. A plain
// Node between two Node2Ds breaks the chain: the child's transform is then global.
#pragma once

#include "engine/math/Transform2D.h"
#include "engine/scene/CanvasItem.h"

namespace zk {

class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = "Node2D") : CanvasItem(std::move(name)) {}

    Vec2 position() const { return _position; }
    void set_position(Vec2 position) { _position = position; }
    double rotation() const { return _rotation; }
    void set_rotation(double radians) { _rotation = radians; }
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 scale) { _scale = scale; }

    Transform2D transform() const override { return Transform2D::from(_rotation, _position, _scale); }
    void set_transform(const Transform2D& xf);

    void set_global_transform(const Transform2D& xf);
    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 position);
    double global_rotation() const { return global_transform().rotation(); }

    Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().xform_inv(global); }

    // The transform of the parent chain, identity when no CanvasItem is the parent.
    Transform2D parent_global_transform() const;

private:
    Vec2 _position;
    double _rotation = 0.0;
    Vec2 _scale{1.0, 1.0};
};

}  // namespace zk

// A Node2D that carries collision shapes on a layer, and a mask of the layers it looks at.
#pragma once

#include "engine/physics/Shape2D.h"
#include "engine/scene/Node2D.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zk {

class CollisionObject2D : public Node2D {
public:
    explicit CollisionObject2D(std::string name = "CollisionObject2D") : Node2D(std::move(name)) {}

    std::uint32_t collision_layer() const { return _layer; }
    void set_collision_layer(std::uint32_t layer) { _layer = layer; }
    std::uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(std::uint32_t mask) { _mask = mask; }

    // Returns the new shape's index.
    std::size_t add_shape(Shape2D shape);
    std::span<const Shape2D> shapes() const { return _shapes; }
    // False when index is out of range.
    bool set_shape_disabled(std::size_t index, bool disabled);
    void clear_shapes() { _shapes.clear(); }

private:
    std::uint32_t _layer = 1;
    std::uint32_t _mask = 1;
    std::vector<Shape2D> _shapes;
};

// A body moved only by code; nothing pushes it. Trigger areas detect it where it is placed.
class KinematicBody2D : public CollisionObject2D {
public:
    explicit KinematicBody2D(std::string name = "KinematicBody2D")
        : CollisionObject2D(std::move(name)) {}
};

}  // namespace zk

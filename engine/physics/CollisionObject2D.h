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
    explicit CollisionObject2D(std::string name = "CollisionObject2D");

    std::uint32_t collision_layer() const { return _layer; }
    void set_collision_layer(std::uint32_t layer);
    std::uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(std::uint32_t mask);

    // Returns the new shape's index.
    std::size_t add_shape(Shape2D shape);
    std::span<const Shape2D> shapes() const { return _shapes; }
    // False when index is out of range.
    bool set_shape_disabled(std::size_t index, bool disabled);
    void clear_shapes();

    // Rises with every collision object made: the physics reports in this order, so that two
    // objects at the same place always report in the order they were built.
    std::uint64_t creation_order() const { return _creation_order; }

protected:
    // Joining and leaving a tree: the kinds that live in the physics world register here. They
    // hang on the tree signals rather than on enter_tree, so subclasses override that freely.
    virtual void _enter_world() {}
    virtual void _exit_world() {}
    virtual void _shapes_changed() {}
    virtual void _layers_changed() {}

private:
    std::uint32_t _layer = 1;
    std::uint32_t _mask = 1;
    std::vector<Shape2D> _shapes;
    std::uint64_t _creation_order;
};

// A body moved only by code; nothing pushes it and it stops nothing. Trigger areas detect it
// where it stands at the end of each physics step, so a teleport counts like any other move.
class KinematicBody2D : public CollisionObject2D {
public:
    explicit KinematicBody2D(std::string name = "KinematicBody2D") : CollisionObject2D(std::move(name)) {}

private:
    void _enter_world() override;
    void _exit_world() override;
};

}  // namespace zk

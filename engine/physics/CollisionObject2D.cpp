/*
 * Holds the layers and shapes that collision objects share, and tells subclasses through virtual
 * hooks when these change or the object joins or leaves a tree. Kinematic bodies use the tree
 * hooks to register with the world's triggers.
 */
#include "engine/physics/CollisionObject2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace zk {

namespace {

// Counts up for the whole process and is not reset between trees.
std::uint64_t next_creation_order = 0;

}  // namespace

CollisionObject2D::CollisionObject2D(std::string name)
    : Node2D(std::move(name)), _creation_order(next_creation_order++) {
    // The hook is called when the signal fires, after construction, so the subclass's override
    // runs.
    tree_entered.connect([this] { _enter_world(); });
    tree_exiting.connect([this] { _exit_world(); });
}

void CollisionObject2D::set_collision_layer(std::uint32_t layer) {
    _layer = layer;
    _layers_changed();
}

void CollisionObject2D::set_collision_mask(std::uint32_t mask) {
    _mask = mask;
    _layers_changed();
}

std::size_t CollisionObject2D::add_shape(Shape2D shape) {
    _shapes.push_back(std::move(shape));
    _shapes_changed();
    return _shapes.size() - 1;
}

bool CollisionObject2D::set_shape_disabled(std::size_t index, bool disabled) {
    if (index >= _shapes.size()) return false;
    // The shape keeps its slot, so indexes handed out by add_shape stay good.
    _shapes[index].disabled = disabled;
    _shapes_changed();
    return true;
}

void CollisionObject2D::clear_shapes() {
    _shapes.clear();
    _shapes_changed();
}

void KinematicBody2D::_enter_world() {
    PhysicsWorld2D::of(*tree())._triggers.add_body(*this);
}

void KinematicBody2D::_exit_world() {
    // Without a world there is nothing to unregister from.
    if (PhysicsWorld2D* world = PhysicsWorld2D::find(*tree())) {
        world->_triggers.remove_body(*this);
    }
}

}  // namespace zk

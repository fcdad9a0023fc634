/*
 * Registers the body with its tree's trigger space on entry; leaving never makes a world just for
 * that.
 */
#include "engine/physics/KinematicBody2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace zk {

void KinematicBody2D::_enter_world() {
    PhysicsWorld2D::of(*tree())._triggers.add_body(*this);
}

void KinematicBody2D::_exit_world() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::find(*tree())) {
        world->_triggers.remove_body(*this);
    }
}

}  // namespace zk

/*
 * Enters a body into its tree's Box2D world and keeps its material current there. The values live
 * in the node and are copied to fixtures and touching contacts, so a change made while touching
 * counts at once.
 */
#include "engine/physics/PhysicsBody2D.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/Box2DBridge.h"

#include <box2d/b2_contact.h>

namespace zk {

bool PhysicsBody2D::set_friction(double friction) {
    if (!is_finite(friction) || friction < 0.0) {
        return false;
    }
    _friction = friction;
    _apply_material();
    return true;
}

bool PhysicsBody2D::set_bounce(double bounce) {
    if (!is_finite(bounce) || bounce < 0.0 || bounce > 1.0) {
        return false;
    }
    _bounce = bounce;
    _apply_material();
    return true;
}

void PhysicsBody2D::_enter_world() {
    PhysicsWorld2D::of(*tree())._add_body(*this);
}

void PhysicsBody2D::_exit_world() {
    // Null when the world was destroyed first, as its destructor clears the pointer.
    if (_world != nullptr) {
        _world->_remove_body(*this);
    }
}

void PhysicsBody2D::_apply_material() {
    // Nothing to update outside a world; _rebuild_fixtures reads both values when it builds.
    if (_body == nullptr) {
        return;
    }
    for (b2Fixture* fixture = _body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        fixture->SetFriction(static_cast<float>(_friction));
        fixture->SetRestitution(static_cast<float>(_bounce));
    }
    // Touching contacts mixed the old values when they began.
    for (b2ContactEdge* edge = _body->GetContactList(); edge != nullptr; edge = edge->next) {
        edge->contact->ResetFriction();
        edge->contact->ResetRestitution();
    }
}

}  // namespace zk

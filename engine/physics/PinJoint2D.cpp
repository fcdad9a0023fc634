/*
 * Describes a pin between two rigid bodies and reports how far it has turned. The Box2D joint
 * itself is made by the world's _flush, once both bodies are there.
 */
#include "engine/physics/PinJoint2D.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>

namespace zk {

PinJoint2D::PinJoint2D(std::string name) : Node2D(std::move(name)) {
    tree_entered.connect([this] { _enter_world(); });
    tree_exiting.connect([this] { _exit_world(); });
}

bool PinJoint2D::set_bodies(RigidBody2D* a, RigidBody2D* b) {
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    // The old joint holds the former pair; dropping it lets the next _flush pin the new one.
    if (_world != nullptr) {
        _world->_unmake_joint(*this);
    }
    _a = a;
    _b = b;
    return true;
}

bool PinJoint2D::set_angle_limit(const AngleLimit& limit) {
    // Also turns down NaN, for which is_finite is false.
    const auto rate = [](double v) { return is_finite(v) && v >= 0.0; };
    if (!is_finite(limit.lower) || !is_finite(limit.upper) || limit.lower > limit.upper || !rate(limit.stiffness) ||
        !rate(limit.damping) || !rate(limit.max_torque) || !rate(limit.parent_reaction)) {
        return false;
    }
    _limit = limit;
    return true;
}

double PinJoint2D::relative_angle() const {
    if (_joint == nullptr) {
        return 0.0;
    }
    auto* revolute = static_cast<b2RevoluteJoint*>(_joint);
    const double turned = static_cast<double>(revolute->GetBodyB()->GetAngle() - revolute->GetBodyA()->GetAngle() -
                                              revolute->GetReferenceAngle());
    // Wraps to -PI up to but not including PI: 3.5 turned becomes about -2.78.
    return posmod(turned + PI, TAU) - PI;
}

void PinJoint2D::_enter_world() {
    PhysicsWorld2D::of(*tree())._add_joint(*this);
}

void PinJoint2D::_exit_world() {
    if (_world != nullptr) {
        _world->_remove_joint(*this);
    }
}

}  // namespace zk

/*
 * Keeps a rigid body's settings in its own fields and passes them on to the Box2D body whenever
 * there is one, so a setter works before the body joins a world as well as after. Checked values
 * are stored first and then handed over by an apply method, which does nothing without a Box2D
 * body. Velocities are read back from the solver while it has the body. Impulses and forces are
 * not stored: without a Box2D body they are dropped.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/Box2DBridge.h"

namespace zk {

namespace {

// Zero passes: it means no damping, and for the inertia that the shapes decide.
bool is_rate(double value) { return is_finite(value) && value >= 0.0; }

}  // namespace

bool RigidBody2D::set_mass(double mass) {
    return _set_checked(_mass, mass, is_finite(mass) && mass > 0.0, &RigidBody2D::_apply_mass);
}

bool RigidBody2D::set_inertia(double inertia) {
    return _set_checked(_inertia, inertia, is_rate(inertia), &RigidBody2D::_apply_mass);
}

bool RigidBody2D::set_linear_damping(double per_second) {
    return _set_checked(_linear_damping, per_second, is_rate(per_second), &RigidBody2D::_apply_motion_settings);
}

bool RigidBody2D::set_angular_damping(double per_second) {
    return _set_checked(_angular_damping, per_second, is_rate(per_second), &RigidBody2D::_apply_motion_settings);
}

void RigidBody2D::set_bullet(bool on) {
    _bullet = on;
    _apply_motion_settings();
}

// While the solver has the body, its own velocity is the answer; the field need not match it after
// a step.
Vec2 RigidBody2D::linear_velocity() const {
    const b2Body* body = _b2_body();
    return body != nullptr ? box2d::pixels(body->GetLinearVelocity()) : _linear_velocity;
}

void RigidBody2D::set_linear_velocity(Vec2 velocity) {
    _linear_velocity = velocity;
    if (b2Body* body = _b2_body()) {
        body->SetLinearVelocity(box2d::metres(velocity));
    }
}

double RigidBody2D::angular_velocity() const {
    const b2Body* body = _b2_body();
    return body != nullptr ? static_cast<double>(body->GetAngularVelocity()) : _angular_velocity;
}

void RigidBody2D::set_angular_velocity(double velocity) {
    _angular_velocity = velocity;
    if (b2Body* body = _b2_body()) {
        body->SetAngularVelocity(static_cast<float>(velocity));
    }
}

void RigidBody2D::apply_impulse(Vec2 impulse, Vec2 global_point) {
    if (b2Body* body = _b2_body()) {
        body->ApplyLinearImpulse(box2d::metres(impulse), box2d::metres(global_point), true);
    }
}

void RigidBody2D::apply_central_impulse(Vec2 impulse) {
    if (b2Body* body = _b2_body()) {
        body->ApplyLinearImpulseToCenter(box2d::metres(impulse), true);
    }
}

// The unit holds a length twice, so it is divided by the square of the scale: at 100 px to the
// metre, 20000 mass·px²/s would become 2.
void RigidBody2D::apply_torque_impulse(double impulse) {
    if (b2Body* body = _b2_body()) {
        body->ApplyAngularImpulse(box2d::per_square_metre(impulse), true);
    }
}

void RigidBody2D::apply_central_force(Vec2 force) {
    if (b2Body* body = _b2_body()) {
        body->ApplyForceToCenter(box2d::metres(force), true);
    }
}

void RigidBody2D::apply_torque(double torque) {
    if (b2Body* body = _b2_body()) {
        body->ApplyTorque(box2d::per_square_metre(torque), true);
    }
}

bool RigidBody2D::_set_checked(double& field, double value, bool valid, void (RigidBody2D::*apply)()) {
    if (!valid) {
        return false;
    }
    // The field must be written first, since apply takes no argument and reads the new value from
    // it.
    field = value;
    (this->*apply)();
    return true;
}

void RigidBody2D::_apply_motion_settings() {
    if (b2Body* body = _b2_body()) {
        body->SetLinearDamping(static_cast<float>(_linear_damping));
        body->SetAngularDamping(static_cast<float>(_angular_damping));
        body->SetBullet(_bullet);
    }
}

void RigidBody2D::_apply_mass() {
    b2Body* body = _b2_body();
    if (body == nullptr) {
        return;
    }
    b2MassData data;
    data.mass = static_cast<float>(_mass);
    data.center = b2Vec2_zero;  // the node's origin, where the game places its bodies
    data.I = box2d::per_square_metre(_inertia);
    // Exactly 0 is the request to use the shapes. With a shaped mass of 4 and inertia of 2, a mass
    // of 1 gets 2 · 1 / 4 = 0.5.
    if (_inertia == 0.0) {
        // The fixtures carry density 1: Box2D's own mass and inertia, scaled to our mass.
        body->ResetMassData();
        // The reset has to come before this reading: an earlier call's SetMassData replaced what
        // the fixtures gave, and that would be scaled instead.
        b2MassData shaped;
        body->GetMassData(&shaped);
        data.I = shaped.mass > 0.0f ? shaped.I * data.mass / shaped.mass : 0.0f;
    }
    body->SetMassData(&data);
}

}  // namespace zk

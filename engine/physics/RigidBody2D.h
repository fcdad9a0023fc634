// A body that the Box2D solver moves: it falls, tumbles and bounces off static ground (the thrown
// rider's limbs are these). After every physics step its node follows the solver; setting the
// node's own position or rotation by code moves the body there at the next step, keeping its
// velocities. Circles, capsules and rectangles; circle and capsule radii scale by the node's
// larger scale. Units are the game's: px, seconds, radians, mass in the game's mass units.
#pragma once

#include "engine/core/Signal.h"
#include "engine/physics/PhysicsBody2D.h"

#include <string_view>
#include <vector>

namespace zk {

// A rigid body started touching another collider.
struct ContactEvent2D {
    PhysicsBody2D* other = nullptr;
    std::string_view other_tag;   // the other's tag, valid while it lives
    Vec2 point;                   // world px
    Vec2 normal;                  // unit, from the other collider toward this body
    double approach_speed = 0.0;  // px/s along the normal just before they met; > 0 closing
    double normal_impulse = 0.0;  // mass·px/s the solver spent on it in that step
};

class RigidBody2D : public PhysicsBody2D {
public:
    explicit RigidBody2D(std::string name = "RigidBody2D") : PhysicsBody2D(std::move(name), true) {}

    // 1 by default. False and unchanged unless positive and finite.
    double mass() const { return _mass; }
    bool set_mass(double mass);
    // In mass·px²; 0 (the default) takes it from the shapes, spread evenly over the mass. False and
    // unchanged when negative or not finite. A body without shapes and inertia 0 does not turn.
    double inertia() const { return _inertia; }
    bool set_inertia(double inertia);

    // Rates per second, 0 by default. False and unchanged when negative or not finite.
    double linear_damping() const { return _linear_damping; }
    bool set_linear_damping(double per_second);
    double angular_damping() const { return _angular_damping; }
    bool set_angular_damping(double per_second);

    // Continuous collision: Box2D sweeps every rigid body against static ground anyway, so none
    // tunnels through it; a bullet is also swept against other rigid bodies.
    bool is_bullet() const { return _bullet; }
    void set_bullet(bool on);

    // contact_began is emitted only while this is on (off by default).
    bool is_contact_monitor() const { return _contact_monitor; }
    void set_contact_monitor(bool on) { _contact_monitor = on; }

    Vec2 linear_velocity() const;  // px/s
    void set_linear_velocity(Vec2 velocity);
    double angular_velocity() const;  // rad/s, positive clockwise on screen
    void set_angular_velocity(double velocity);

    // Impulses (mass·px/s, mass·px²/s) change the velocities at once; forces (mass·px/s²) and
    // torques (mass·px²/s²) act through the next physics step only. A body outside a tree
    // ignores all four.
    void apply_impulse(Vec2 impulse, Vec2 global_point);
    void apply_central_impulse(Vec2 impulse);
    void apply_torque_impulse(double impulse);
    void apply_central_force(Vec2 force);
    void apply_torque(double torque);

    // After the physics step in which this body started touching another collider. The several
    // Box2D contacts it may have with one collider count as one touch.
    Signal<const ContactEvent2D&> contact_began;

private:
    friend class PhysicsWorld2D;
    friend class ContactTracker2D;

    struct Touch {
        const PhysicsBody2D* other;
        int contacts;
    };

    // Stores value and hands it to Box2D through apply, unless it is not valid.
    bool _set_checked(double& field, double value, bool valid, void (RigidBody2D::*apply)());
    void _apply_motion_settings();
    void _apply_mass();

    double _mass = 1.0;
    double _inertia = 0.0;
    double _linear_damping = 0.0;
    double _angular_damping = 0.0;
    bool _bullet = false;
    bool _contact_monitor = false;
    // Kept for a body not yet in a world; handed to Box2D when it joins.
    Vec2 _linear_velocity;
    double _angular_velocity = 0.0;
    std::vector<Touch> _touching;
};

}  // namespace zk

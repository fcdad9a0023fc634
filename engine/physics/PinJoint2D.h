// Pins two rigid bodies together at one point, about which they turn freely (a hinge), and
// keeps them from colliding with each other. The joint is made at the first physics step or ray
// query at which it is in a tree with both bodies in the world, at the joint node's global
// position then; it is unmade when it or a body leaves, and made anew when all are back.
//
// An optional soft angle limit pulls the bodies' relative rotation back into a range with a
// spring torque, applied each step before the solver runs: past the range by `excess` (rad),
// b gets clamp(stiffness·excess - damping·(b's spin - a's spin), ±max_torque) and a minus
// parent_reaction times that. Inside the range, and exactly on its ends, nothing acts.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/scene/Node2D.h"

#include <optional>

class b2Joint;

namespace zk {

class PhysicsWorld2D;
class RigidBody2D;

class PinJoint2D : public Node2D {
public:
    struct AngleLimit {
        double lower = 0.0;        // rad, relative rotation (below)
        double upper = 0.0;
        double stiffness = 0.0;    // mass·px²/s² per rad
        double damping = 0.0;      // mass·px²/s per rad/s
        double max_torque = 0.0;   // mass·px²/s²
        double parent_reaction = 1.0;
    };

    explicit PinJoint2D(std::string name = "PinJoint2D");

    // a is the parent, b the child. False and unchanged when either is null or both are one.
    bool set_bodies(RigidBody2D* a, RigidBody2D* b);
    RigidBody2D* body_a() const { return _a.get(); }
    RigidBody2D* body_b() const { return _b.get(); }

    // False and unchanged unless lower <= upper and the rest are finite and not negative.
    bool set_angle_limit(const AngleLimit& limit);
    void clear_angle_limit() { _limit.reset(); }
    const std::optional<AngleLimit>& angle_limit() const { return _limit; }

    bool is_made() const { return _joint != nullptr; }
    // b's rotation minus a's, counted from their difference when the joint was made, wrapped to
    // -π..π; 0 while the joint is not made.
    double relative_angle() const;

private:
    friend class PhysicsWorld2D;

    void _enter_world();
    void _exit_world();

    NodeRef<RigidBody2D> _a;
    NodeRef<RigidBody2D> _b;
    std::optional<AngleLimit> _limit;
    PhysicsWorld2D* _world = nullptr;
    b2Joint* _joint = nullptr;
};

}  // namespace zk

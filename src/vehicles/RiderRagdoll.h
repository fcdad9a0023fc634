// The rider thrown off in a crash: six rigid bodies pinned together with soft angle limits that
// fall and tumble on the track's terrain under the engine's physics, the only part of the game it
// moves. Reports hard hits on the ground and draws itself in the bike's look with mud and blood.
// Lives under the bike, at the world origin, until the bike remounts.
#pragma once

#include "data/VehicleData.h"
#include "engine/core/Signal.h"
#include "engine/math/Transform2D.h"
#include "engine/scene/Node2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zk {

class BikeCondition;
class PinJoint2D;
class RigidBody2D;

class RiderRagdoll : public Node2D {
public:
    enum Part : int { TORSO, HEAD, ARM_U, ARM_L, LEG_U, LEG_L, PART_COUNT };
    static constexpr int JOINT_COUNT = 5;

    // The bike's pose and motion at the crash.
    struct Launch {
        Transform2D cx;          // chassis transform; its origin is the centre of spin
        double lean = 0.0;       // the drawn rider's
        double crouch = 0.0;
        Vec2 velocity;           // chassis, px/s
        double angular_velocity = 0.0;  // chassis, rad/s
        Vec2 eject;              // extra throw, px/s
    };

    static constexpr double MIN_IMPACT = 220.0;     // px/s
    static constexpr double IMPACT_COOLDOWN = 0.18;  // s, per body
    static constexpr int DRAW_ORDER = 11;            // above the bike
    static constexpr double MAX_INHERITED_SPIN = 5.0;  // rad/s
    static constexpr double SPIN_JITTER = 1.2;       // rad/s, each body its own
    static constexpr double LINEAR_DAMP = 0.04;      // per second
    static constexpr double ANGULAR_DAMP = 2.4;      // per second
    static constexpr double FRICTION = 0.9;
    static constexpr double BOUNCE = 0.12;
    // Angle limits: a spring past the range, damped by the relative spin and bounded; light
    // limbs get a share of it so that they are pulled back without blowing the solver up.
    static constexpr double LIMIT_STIFFNESS = 90000.0;
    static constexpr double LIMIT_DAMPING = 2600.0;
    static constexpr double LIMIT_MAX_TORQUE = 400000.0;
    static constexpr double LIMIT_FULL_INERTIA = 400.0;
    static constexpr double LIMIT_PARENT_REACTION = 0.5;

    explicit RiderRagdoll(std::string name = "RiderRagdoll") : Node2D(std::move(name)) {}

    // Builds the ragdoll from the rider's pose in data's look and adds it under parent, which
    // must sit at the world origin.
    static RiderRagdoll* spawn(Node& parent, std::shared_ptr<const VehicleData> data, const Launch& launch);

    RigidBody2D* body(Part part) const { return _limbs[part].body; }
    PinJoint2D* joint(int index) const { return _joints[index]; }
    // A capsule body's end toward its first joint point (0) or its second (1), world px; the
    // head's centre for both.
    Vec2 end(Part part, int which) const;
    // Seconds until the body may report again; 0 when it may.
    double cooldown(Part part) const { return _limbs[part].cooldown; }

    Signal<Vec2, double> impact;  // body position, its speed just before the hit (px/s)

    std::shared_ptr<const VehicleData> data;
    const BikeCondition* condition = nullptr;  // the bike's, for the stains

protected:
    void physics_process(double delta) override;
    void draw() override;

private:
    struct Limb {
        RigidBody2D* body = nullptr;
        double length = 0.0;  // between the two joint points; 0 for the head
        Vec2 last_velocity;   // at the last physics tick
        double cooldown = 0.0;
    };

    void _build(const Launch& launch);
    void _on_contact(Part part, std::uint32_t other_layer);
    Vec2 _along(Part part, double t) const;  // from end 0 toward end 1
    void _draw_textured();
    void _draw_procedural();
    void _draw_stains();

    std::array<Limb, PART_COUNT> _limbs{};
    std::array<PinJoint2D*, JOINT_COUNT> _joints{};
};

}  // namespace zk

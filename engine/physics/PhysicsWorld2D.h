// The 2D physics of one scene tree, made on first use and owned by the tree, which runs it
// after each physics walk (not while paused). Trigger areas watch the kinematic bodies that code
// moves; static ground and rigid bodies live in a Box2D world. Box2D works in metres and its
// tuning suits bodies of 0.1 to 10 m: at PIXELS_PER_METRE the thrown rider is about two metres
// tall, his limbs 0.2 to 0.8 m.
//
// One step, for the tick's delta: pending shape, layer and placement changes reach Box2D, joint
// limits push, Box2D steps once, the rigid bodies' nodes follow it, areas test overlaps where the
// bodies stand now, then the reports go out: area reports (Area2D), then contact reports
// (RigidBody2D). Area monitoring switches asked for meanwhile take effect last. The same
// sequence of calls always gives the same results.
#pragma once

#include "engine/core/SceneTree.h"
#include "engine/math/Vec2.h"
#include "engine/physics/TriggerSpace2D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class b2World;

namespace zk {

class ContactTracker2D;
class PhysicsBody2D;
class PinJoint2D;
class RigidBody2D;

struct RayHit2D {
    Vec2 point;    // world px
    Vec2 normal;   // unit, the hit surface's, facing the ray
    PhysicsBody2D* collider = nullptr;
    std::string_view tag;  // the collider's tag
};

class PhysicsWorld2D final : public PhysicsStepper {
public:
    static constexpr double PIXELS_PER_METRE = 50.0;
    static constexpr Vec2 DEFAULT_GRAVITY{0.0, 980.0};  // px/s², downward like the bike's

    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The tree's world, made now if it has none.
    static PhysicsWorld2D& of(SceneTree& tree);
    // Null while the tree has none.
    static PhysicsWorld2D* find(const SceneTree& tree);

    Vec2 gravity() const;
    // False and unchanged unless finite.
    bool set_gravity(Vec2 gravity);

    // The closest hit on the segment from→to among Box2D colliders on a layer of mask (static
    // and rigid bodies; trigger areas are not hit). A one-way rectangle is hit only on the side
    // it stops things from; lines are hit on both sides. Empty for a ray of no length.
    std::optional<RayHit2D> ray_cast(Vec2 from, Vec2 to, std::uint32_t mask);

    void step(double delta) override;

private:
    friend class Area2D;
    friend class KinematicBody2D;
    friend class PhysicsBody2D;
    friend class PinJoint2D;

    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    void _add_body(PhysicsBody2D& body);
    void _remove_body(PhysicsBody2D& body);
    void _add_joint(PinJoint2D& joint);
    void _remove_joint(PinJoint2D& joint);
    void _unmake_joint(PinJoint2D& joint);

    // Brings Box2D up to date with the nodes; runs before every step and query.
    void _flush();
    void _follow_node(PhysicsBody2D& body);
    void _rebuild_fixtures(PhysicsBody2D& body);
    void _make_joint(PinJoint2D& joint);
    void _apply_joint_limits();
    void _follow_solver();

    TriggerSpace2D _triggers;
    std::unique_ptr<ContactTracker2D> _contacts;
    std::unique_ptr<b2World> _world;
    std::vector<PhysicsBody2D*> _bodies;  // in the order they joined
    std::vector<PinJoint2D*> _joints;
};

}  // namespace zk

// Box2D's callbacks for a physics world: which fixtures may touch (one looks at the other's
// layer: either mask against the other's layer, as everywhere in the engine), what one-way
// rectangles let through, and the begin-contact reports of rigid bodies, gathered during the
// step and handed out after it. For the physics code only.
#pragma once

#include "engine/physics/RigidBody2D.h"

#include <box2d/b2_world_callbacks.h>

#include <vector>

class b2Contact;
class b2Fixture;

namespace zk {

class ContactTracker2D final : public b2ContactListener, public b2ContactFilter {
public:
    // Faster than this rising through a one-way rectangle, a body passes it.
    static constexpr double ONE_WAY_PASS_SPEED = 5.0;  // px/s

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* old_manifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // After Box2D's step: a collider a body stopped touching is let go only now, so that sliding
    // from one segment of a ground line to the next within a step is no new touch.
    void end_step();
    // Emits the reports of the last step. Receivers may free bodies meanwhile.
    void deliver();
    // Drops what is queued about a body leaving the world.
    void forget(const PhysicsBody2D& body);

    // Whether the one-way rectangle of fixture `platform` stops the other fixture of the contact.
    static bool one_way_stops(b2Contact& contact, b2Fixture& platform);

private:
    struct Report {
        RigidBody2D* body;
        ContactEvent2D event;
        b2Contact* contact;  // while the solver may still add impulse to it
    };

    void _count_begin(b2Contact& contact);
    void _touch(RigidBody2D& body, PhysicsBody2D& other, b2Contact& contact, bool body_is_a);
    void _untouch(RigidBody2D& body, const PhysicsBody2D& other);

    // Touching contacts not yet solved once: one-way rectangles may keep them unsolved to the end.
    std::vector<b2Contact*> _unsolved;
    std::vector<Report> _reports;
    // Bodies with a collider no longer touched, let go at the end of the step.
    std::vector<RigidBody2D*> _letting_go;
};

}  // namespace zk

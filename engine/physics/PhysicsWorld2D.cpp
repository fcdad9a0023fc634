/*
 * Keeps a Box2D world and the scene's nodes in step, both ways. Changes to nodes reach Box2D in
 * _flush, ahead of a step or a ray. After the solver has run, _follow_solver writes the results to
 * the rigid nodes and records them as placed, so that the next flush doesn't take them for moves
 * made by code. Fixtures find their body through pointers into its _fixture_tags, which must
 * outlive them.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/ContactTracker2D.h"
#include "engine/physics/PinJoint2D.h"
#include "engine/physics/RigidBody2D.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cstdio>

namespace zk {

namespace {

b2Vec2 to_b2(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Closest hit among fixtures on the mask's layers, one-way rectangles only from their top side.
class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(std::uint32_t mask) : _mask(mask) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        const FixtureTag2D& tag = *reinterpret_cast<const FixtureTag2D*>(fixture->GetUserData().pointer);
        if ((tag.body->collision_layer() & _mask) == 0) {
            return -1.0f;  // not this one; go on unclipped
        }
        // The up direction is turned with the body, then compared with the hit normal. For up (0,
        // -1), unrotated, a falling ray meets normal (0, -1), product 1, and hits; a rising one
        // meets (0, 1), product -1, and passes, as do side hits at 0.
        if (tag.one_way && b2Dot(normal, b2Mul(fixture->GetBody()->GetTransform().q, to_b2(tag.up))) <= 0.0f) {
            return -1.0f;
        }
        hit = RayHit2D{box2d::pixels(point), Vec2{normal.x, normal.y}, tag.body, tag.body->tag()};
        return fraction;  // later reports are closer
    }

    std::optional<RayHit2D> hit;

private:
    std::uint32_t _mask;
};

// The node's global placement, its rotation unwrapped where the parent does not turn.
struct Placement {
    Vec2 origin;
    double angle;
    Vec2 scale;
};

Placement placement_of(const Node2D& node) {
    const Transform2D parent = node.parent_global_transform();
    const Vec2 parent_scale = parent.scale();
    return {parent.xform(node.position()), parent.rotation() + node.rotation(),
            {parent_scale.x * node.scale().x, parent_scale.y * node.scale().y}};
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D()
    : _contacts(std::make_unique<ContactTracker2D>()),
      _world(std::make_unique<b2World>(box2d::metres(DEFAULT_GRAVITY))) {
    // Box2D keeps plain pointers to the tracker. Members are destroyed in reverse order, so _world
    // goes before _contacts.
    _world->SetContactListener(_contacts.get());
    _world->SetContactFilter(_contacts.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The tree takes every node out before it drops its world; this only guards strays.
    for (PhysicsBody2D* body : _bodies) {
        body->_world = nullptr;
        body->_body = nullptr;
    }
    for (PinJoint2D* joint : _joints) {
        joint->_world = nullptr;
        joint->_joint = nullptr;
    }
}

PhysicsWorld2D& PhysicsWorld2D::of(SceneTree& tree) {
    if (PhysicsWorld2D* world = find(tree)) {
        return *world;
    }
    auto made = std::make_unique<PhysicsWorld2D>();
    PhysicsWorld2D& world = *made;
    tree.set_physics_stepper(std::move(made));
    return world;
}

PhysicsWorld2D* PhysicsWorld2D::find(const SceneTree& tree) {
    return dynamic_cast<PhysicsWorld2D*>(tree.physics_stepper());
}

Vec2 PhysicsWorld2D::gravity() const {
    return box2d::pixels(_world->GetGravity());
}

bool PhysicsWorld2D::set_gravity(Vec2 gravity) {
    if (!is_finite(gravity.x) || !is_finite(gravity.y)) {
        return false;
    }
    _world->SetGravity(box2d::metres(gravity));
    return true;
}

std::optional<RayHit2D> PhysicsWorld2D::ray_cast(Vec2 from, Vec2 to, std::uint32_t mask) {
    const b2Vec2 start = box2d::metres(from);
    const b2Vec2 end = box2d::metres(to);
    // Tested after the conversion to floats: NaN, infinite or coinciding ends give no hit, as
    // Box2D asserts that a ray has length.
    if (!start.IsValid() || !end.IsValid() || (end - start).LengthSquared() <= 0.0f) {
        return std::nullopt;
    }
    _flush();
    ClosestRay ray(mask);
    _world->RayCast(&ray, start, end);
    return ray.hit;
}

void PhysicsWorld2D::step(double delta) {
    _flush();
    // Without a usable delta only the solver part is skipped; the flush, the overlap tests and the
    // deliveries still run.
    if (delta > 0.0 && is_finite(delta)) {
        _apply_joint_limits();
        _world->Step(static_cast<float>(delta), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        _contacts->end_step();
        _follow_solver();
    }
    _triggers.detect();
    _triggers.deliver();
    _contacts->deliver();
    _triggers.apply_monitoring();
}

void PhysicsWorld2D::_add_body(PhysicsBody2D& body) {
    const Placement at = placement_of(body);
    b2BodyDef def;
    def.type = body.is_rigid() ? b2_dynamicBody : b2_staticBody;
    def.position = box2d::metres(at.origin);
    def.angle = static_cast<float>(at.angle);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body._body = _world->CreateBody(&def);
    body._world = this;
    // No fixtures yet: the next _flush builds them from the shapes. They are filtered afresh then,
    // so no layer change is pending.
    body._shapes_dirty = true;
    body._layers_dirty = false;
    body._placed_position = body.position();
    body._placed_rotation = body.rotation();
    body._placed_scale = body.scale();
    if (body.is_rigid()) {
        auto& rigid = static_cast<RigidBody2D&>(body);
        rigid._apply_motion_settings();
        rigid._apply_mass();
        rigid.set_linear_velocity(rigid._linear_velocity);
        rigid.set_angular_velocity(rigid._angular_velocity);
    }
    _bodies.push_back(&body);
}

void PhysicsWorld2D::_remove_body(PhysicsBody2D& body) {
    // Box2D destroys a body's joints along with it, which would leave _joint dangling. The pin
    // stays in _joints, so _flush can make it anew once both bodies are back.
    for (PinJoint2D* joint : _joints) {
        if (joint->_joint != nullptr && (joint->_joint->GetBodyA() == body._body || joint->_joint->GetBodyB() == body._body)) {
            _unmake_joint(*joint);
        }
    }
    if (body.is_rigid()) {
        // Kept so that it leaves with the motion it had, should it come back.
        auto& rigid = static_cast<RigidBody2D&>(body);
        rigid._linear_velocity = rigid.linear_velocity();
        rigid._angular_velocity = rigid.angular_velocity();
    }
    // The tags are cleared only after this, since the fixtures point into them until destroyed.
    // forget follows it too, so that anything the ending contacts queue about the body is dropped.
    _world->DestroyBody(body._body);  // ends its contacts, which the tracker counts down
    _contacts->forget(body);
    body._body = nullptr;
    body._world = nullptr;
    body._fixture_tags.clear();
    if (body.is_rigid()) {
        static_cast<RigidBody2D&>(body)._touching.clear();
    }
    std::erase(_bodies, &body);
}

void PhysicsWorld2D::_add_joint(PinJoint2D& joint) {
    joint._world = this;
    _joints.push_back(&joint);
}

void PhysicsWorld2D::_remove_joint(PinJoint2D& joint) {
    _unmake_joint(joint);
    joint._world = nullptr;
    std::erase(_joints, &joint);
}

void PhysicsWorld2D::_unmake_joint(PinJoint2D& joint) {
    if (joint._joint != nullptr) {
        _world->DestroyJoint(joint._joint);
        joint._joint = nullptr;
    }
}

void PhysicsWorld2D::_flush() {
    for (PhysicsBody2D* body : _bodies) {
        // Placement comes first because a changed scale marks the shapes dirty. Joints come after
        // all bodies because their anchors and reference angles are taken from the bodies as
        // placed.
        _follow_node(*body);
        if (body->_shapes_dirty) {
            _rebuild_fixtures(*body);
        } else if (body->_layers_dirty) {
            for (b2Fixture* fixture = body->_body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
                fixture->Refilter();
            }
        }
        body->_layers_dirty = false;
    }
    for (PinJoint2D* joint : _joints) {
        _make_joint(*joint);
    }
}

void PhysicsWorld2D::_follow_node(PhysicsBody2D& body) {
    // Exact comparison works because the placed values are copies of the node's own, not computed
    // back from Box2D's floats.
    if (body.position() == body._placed_position && body.rotation() == body._placed_rotation &&
        body.scale() == body._placed_scale) {
        return;
    }
    const Placement at = placement_of(body);
    body._body->SetTransform(box2d::metres(at.origin), static_cast<float>(at.angle));
    body._shapes_dirty = body._shapes_dirty || body.scale() != body._placed_scale;
    body._placed_position = body.position();
    body._placed_rotation = body.rotation();
    body._placed_scale = body.scale();
}

void PhysicsWorld2D::_rebuild_fixtures(PhysicsBody2D& body) {
    b2Body& b2body = *body._body;
    // Goes before the tags are replaced, as the old fixtures still point into them.
    while (b2Fixture* fixture = b2body.GetFixtureList()) {
        b2body.DestroyFixture(fixture);  // ends its contacts first
    }
    const auto shapes = body.shapes();
    const Vec2 scale = placement_of(body).scale;
    // Sized before any fixture points into it.
    FixtureTag2D plain;
    plain.body = &body;
    // One tag per shape, disabled ones too, so that indices match: with shape 1 of 0..2 disabled,
    // shape 2 still uses tag 2. The vector must not grow while fixtures point into it.
    body._fixture_tags.assign(shapes.size(), plain);
    b2FixtureDef def;
    def.friction = static_cast<float>(body.friction());
    def.restitution = static_cast<float>(body.bounce());
    def.density = body.is_rigid() ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape2D& shape = shapes[i];
        if (shape.disabled) {
            continue;
        }
        FixtureTag2D& tag = body._fixture_tags[i];
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&tag);
        const char* error = "";
        if (!box2d::add_fixtures(b2body, shape, scale, def, error)) {
            std::fprintf(stderr, "Physics: %s: shape %zu skipped: %s\n", body.path().c_str(), i, error);
        } else if (shape.one_way && (shape.kind != Shape2D::Kind::RECT || body.is_rigid())) {
            std::fprintf(stderr, "Physics: %s: shape %zu made solid: one-way works on static rectangles only\n",
                         body.path().c_str(), i);
        } else if (shape.one_way) {
            // The fixture already holds the tag's address, so values set here reach it. Shapes
            // turned down above keep one_way false.
            tag.one_way = true;
            tag.margin = shape.one_way_margin / box2d::PPM;
            box2d::one_way_face(shape, scale, tag.up, tag.top);
        }
    }
    if (body.is_rigid()) {
        // Box2D recomputes a body's mass from density as fixtures come and go, so _apply_mass has
        // to run again.
        static_cast<RigidBody2D&>(body)._apply_mass();
    }
    body._shapes_dirty = false;
}

void PhysicsWorld2D::_make_joint(PinJoint2D& joint) {
    RigidBody2D* a = joint.body_a();
    RigidBody2D* b = joint.body_b();
    // Tried on each _flush: a pin waits here until both bodies are in a world, and is left alone
    // once made.
    if (joint._joint != nullptr || a == nullptr || b == nullptr || a->_body == nullptr || b->_body == nullptr) {
        return;
    }
    b2RevoluteJointDef def;
    // Initialize takes the bodies' present angle difference as the reference, so relative_angle
    // starts at 0 from the pose they have now.
    def.Initialize(a->_body, b->_body, box2d::metres(joint.global_position()));
    def.collideConnected = false;
    joint._joint = _world->CreateJoint(&def);
}

void PhysicsWorld2D::_apply_joint_limits() {
    for (PinJoint2D* joint : _joints) {
        if (joint->_joint == nullptr || !joint->_limit) {
            continue;
        }
        const PinJoint2D::AngleLimit& limit = *joint->_limit;
        const double rel = joint->relative_angle();
        // Signed towards the allowed range: with limits -0.5..0.5, an angle of 0.7 gives -0.2 and
        // one of -0.8 gives 0.3. Inside the range it is 0, and neither spring nor damping acts.
        const double excess = rel < limit.lower ? limit.lower - rel : (rel > limit.upper ? limit.upper - rel : 0.0);
        if (excess == 0.0) {
            continue;
        }
        b2Body& parent = *joint->_joint->GetBodyA();
        b2Body& child = *joint->_joint->GetBodyB();
        const double spin = static_cast<double>(child.GetAngularVelocity() - parent.GetAngularVelocity());
        // For excess -0.2, stiffness 100, damping 2, spin 1 and max_torque 15: -20 - 2 = -22, held
        // to -15. With parent_reaction 0.5 the parent then gets 7.5. Box2D clears torques after
        // its step, so this is worked out anew before each one.
        const double torque =
            clampd(limit.stiffness * excess - limit.damping * spin, -limit.max_torque, limit.max_torque);
        child.ApplyTorque(box2d::per_square_metre(torque), true);
        parent.ApplyTorque(box2d::per_square_metre(-limit.parent_reaction * torque), true);
    }
}

void PhysicsWorld2D::_follow_solver() {
    for (PhysicsBody2D* body : _bodies) {
        if (!body->is_rigid() || !body->_body->IsAwake()) {
            continue;
        }
        const Transform2D parent = body->parent_global_transform();
        // Box2D holds the global placement, the node a local one, so the parent's is taken out: a
        // body angle of 1.0 under a parent turned by 0.25 gives 0.75.
        body->set_position(parent.xform_inv(box2d::pixels(body->_body->GetPosition())));
        body->set_rotation(static_cast<double>(body->_body->GetAngle()) - parent.rotation());
        body->_placed_position = body->position();
        body->_placed_rotation = body->rotation();
    }
}

}  // namespace zk

#include "vehicles/RiderRagdoll.h"

#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"
#include "engine/physics/PinJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "vehicles/BikeCondition.h"
#include "vehicles/PhysLayers.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// The rider's joint points, as the bike art poses them.
enum Point : int { HIP, KNEE, ANKLE, SHOULDER, ELBOW, HAND, HEAD_POINT, POINT_COUNT };
using Points = std::array<Vec2, POINT_COUNT>;

struct BodySpec {
    const char* name;
    Point a;
    Point b;        // a again for the head, a circle
    double width;   // capsule width, or the head's radius
    double mass;
};
constexpr std::array<BodySpec, RiderRagdoll::PART_COUNT> BODIES = {{
    {"torso", HIP, SHOULDER, 22.0, 5.5},
    {"head", HEAD_POINT, HEAD_POINT, 11.0, 1.4},
    {"arm_u", SHOULDER, ELBOW, 11.0, 1.2},
    {"arm_l", ELBOW, HAND, 10.0, 1.1},
    {"leg_u", HIP, KNEE, 14.0, 2.6},
    {"leg_l", KNEE, ANKLE, 12.0, 2.2},
}};

constexpr double CAP_RADIUS = 0.4;     // of the width
constexpr double CAP_OVERHANG = 0.8;   // of the width, added to the length: caps centred on the points
constexpr double INERTIA_FLOOR = 1.0;  // keeps a point-like limb turning sanely
constexpr double HEAD_ANCHOR = 0.75;   // of the way from the shoulder to the head point

struct JointSpec {
    RiderRagdoll::Part parent;
    RiderRagdoll::Part child;
    double lower;
    double upper;
};
constexpr std::array<JointSpec, RiderRagdoll::JOINT_COUNT> JOINTS = {{
    {RiderRagdoll::TORSO, RiderRagdoll::HEAD, -0.9, 0.9},
    {RiderRagdoll::TORSO, RiderRagdoll::ARM_U, -2.6, 2.6},
    {RiderRagdoll::ARM_U, RiderRagdoll::ARM_L, -2.4, 0.15},
    {RiderRagdoll::TORSO, RiderRagdoll::LEG_U, -1.9, 1.9},
    {RiderRagdoll::LEG_U, RiderRagdoll::LEG_L, -0.15, 2.5},
}};

Vec2 joint_anchor(int index, const Points& p) {
    switch (index) {
    case 0: return lerp(p[SHOULDER], p[HEAD_POINT], HEAD_ANCHOR);
    case 1: return p[SHOULDER];
    case 2: return p[ELBOW];
    case 3: return p[HIP];
    default: return p[KNEE];
    }
}

Points world_pose(const Transform2D& cx, double lean, double crouch) {
    // TEMP until the art lands: the art's base pose.
    const double tilt = clampd(-cx.rotation() * 12.0, -9.0, 9.0);
    const double l = 6.0 * lean + tilt;
    const double c = 7.0 * crouch;
    Points p = {Vec2{-22.0, -22.0 + 0.4 * c}, Vec2{10.0 + 0.6 * c, -17.0 + 0.5 * c}, Vec2{-5.0, 15.0}, Vec2{l, -61.0 + c},
                Vec2{13.0 + 0.5 * l, -55.0 + 0.8 * c}, Vec2{14.0, -46.0}, Vec2{10.0 + 1.3 * l, -79.0 + 1.1 * c}};
    for (Vec2& point : p) {
        point = cx.xform(point);
    }
    return p;
}

}  // namespace

RiderRagdoll* RiderRagdoll::spawn(Node& parent, std::shared_ptr<const VehicleData> data, const Launch& launch) {
    auto* ragdoll = parent.make_child<RiderRagdoll>("RiderRagdoll");
    ragdoll->set_z_index(DRAW_ORDER);
    ragdoll->set_redraw_every_frame(true);
    ragdoll->data = std::move(data);
    ragdoll->_build(launch);
    return ragdoll;
}

Vec2 RiderRagdoll::end(Part part, int which) const {
    const Limb& limb = _limbs[part];
    const Vec2 axis = Vec2{1.0, 0.0}.rotated(limb.body->rotation());
    return limb.body->position() + axis * (limb.length * (which == 0 ? -0.5 : 0.5));
}

void RiderRagdoll::_build(const Launch& launch) {
    const Points points = world_pose(launch.cx, launch.lean, launch.crouch);
    const double w = clampd(launch.angular_velocity, -MAX_INHERITED_SPIN, MAX_INHERITED_SPIN);
    Rng& random = Rng::global();
    for (int i = 0; i < PART_COUNT; ++i) {
        const BodySpec& spec = BODIES[i];
        Limb& limb = _limbs[i];
        RigidBody2D* body = make_child<RigidBody2D>(spec.name);
        limb.body = body;
        const Vec2 a = points[spec.a];
        const Vec2 b = points[spec.b];
        if (spec.a == spec.b) {
            body->add_shape(Shape2D::circle(spec.width));
            body->set_position(a);
            body->set_inertia(spec.mass * spec.width * spec.width / 2.0 + INERTIA_FLOOR);
        } else {
            limb.length = a.distance_to(b);
            const double radius = CAP_RADIUS * spec.width;
            body->add_shape(Shape2D::capsule(std::max(limb.length + CAP_OVERHANG * spec.width, spec.width), radius));
            body->set_position((a + b) * 0.5);
            body->set_rotation((b - a).angle());
            body->set_inertia(spec.mass * (limb.length * limb.length / 12.0 + spec.width * spec.width / 16.0) +
                              INERTIA_FLOOR);
        }
        body->set_mass(spec.mass);
        body->set_collision_layer(PhysLayers::RAGDOLL);
        body->set_collision_mask(PhysLayers::TERRAIN);
        // Static ground is always swept; a bullet is swept against other rigid bodies as well.
        body->set_bullet(true);
        body->set_linear_damping(LINEAR_DAMP);
        body->set_angular_damping(ANGULAR_DAMP);
        body->set_friction(FRICTION);
        body->set_bounce(BOUNCE);
        body->set_contact_monitor(true);
        const Vec2 r = body->position() - launch.cx.origin;
        body->set_linear_velocity(launch.velocity + Vec2{-r.y * w, r.x * w} + launch.eject);
        body->set_angular_velocity(w + random.randf_range(-SPIN_JITTER, SPIN_JITTER));
        limb.last_velocity = body->linear_velocity();
        body->contact_began.connect(this, [this, part = Part(i)](const ContactEvent2D& contact) {
            _on_contact(part, contact.other != nullptr ? contact.other->collision_layer() : 0U);
        });
    }
    for (int i = 0; i < JOINT_COUNT; ++i) {
        const JointSpec& spec = JOINTS[i];
        PinJoint2D* joint = make_child<PinJoint2D>();
        joint->set_position(joint_anchor(i, points));
        joint->set_bodies(_limbs[spec.parent].body, _limbs[spec.child].body);
        const double share = std::min(_limbs[spec.child].body->inertia(), LIMIT_FULL_INERTIA) / LIMIT_FULL_INERTIA;
        PinJoint2D::AngleLimit limit;
        limit.lower = spec.lower;
        limit.upper = spec.upper;
        limit.stiffness = LIMIT_STIFFNESS * share;
        limit.damping = LIMIT_DAMPING * share;
        limit.max_torque = LIMIT_MAX_TORQUE * share;
        limit.parent_reaction = LIMIT_PARENT_REACTION;
        joint->set_angle_limit(limit);
        _joints[i] = joint;
    }
}

void RiderRagdoll::physics_process(double delta) {
    for (Limb& limb : _limbs) {
        limb.last_velocity = limb.body->linear_velocity();
        limb.cooldown = std::max(0.0, limb.cooldown - delta);
    }
}

void RiderRagdoll::_on_contact(Part part, std::uint32_t other_layer) {
    Limb& limb = _limbs[part];
    const double strength = limb.last_velocity.length();
    if ((other_layer & PhysLayers::TERRAIN) == 0 || strength < MIN_IMPACT || limb.cooldown > 0.0) {
        return;
    }
    limb.cooldown = IMPACT_COOLDOWN;
    impact.emit(limb.body->position(), strength);
}

void RiderRagdoll::draw() {}

}  // namespace zk

/*
 * Simulates and draws the thrown rider as six rigid bodies held by five limited pin joints. spawn
 * makes the node and _build places the bodies on the joints of the seated rider's pose, giving
 * them the bike's motion plus the throw. From then on physics moves them: each tick records their
 * velocities, and a contact with terrain reads the recorded value to emit an impact. Drawing takes
 * the limb ends back from the bodies, so the picture follows the simulation with no pose of its
 * own. One arm and one leg are simulated; the procedural look paints the far ones as shifted
 * copies.
 */
#include "vehicles/RiderRagdoll.h"

#include "core/PhysLayers.h"
#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"
#include "engine/physics/PinJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "vehicles/BikeArt.h"
#include "vehicles/BikeCondition.h"
#include "vehicles/RiderArt.h"
#include "vehicles/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace zk {

namespace {

// The rider's joint points, as the bike art poses them.
enum Point : int { HIP, KNEE, ANKLE, SHOULDER, ELBOW, HAND, HEAD_POINT, POINT_COUNT };
using Points = std::array<Vec2, POINT_COUNT>;

// One body between two joint points; a becomes end 0 and b end 1, which the drawing relies on to
// tell hip from knee.
struct BodySpec {
    const char* name;
    Point a;
    Point b;        // a again for the head, a circle
    double width;   // capsule width, or the head's radius
    double mass;
};
// Rows must stand in the order of Part: _build stores row i in _limbs[i], and everything else
// looks limbs up by Part.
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
// Limits are in radians. Elbow and knee fold far one way and just 0.15 the other, in opposite
// directions, so neither bends backward much. The row number is also the index joint_anchor
// expects.
constexpr std::array<JointSpec, RiderRagdoll::JOINT_COUNT> JOINTS = {{
    {RiderRagdoll::TORSO, RiderRagdoll::HEAD, -0.9, 0.9},
    {RiderRagdoll::TORSO, RiderRagdoll::ARM_U, -2.6, 2.6},
    {RiderRagdoll::ARM_U, RiderRagdoll::ARM_L, -2.4, 0.15},
    {RiderRagdoll::TORSO, RiderRagdoll::LEG_U, -1.9, 1.9},
    {RiderRagdoll::LEG_U, RiderRagdoll::LEG_L, -0.15, 2.5},
}};

// Where the joint of row index in JOINTS sits. The last row falls to default, so a new row needs
// its own case or it would be pinned at the knee.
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
    const RiderArt::Pose pose = RiderArt::pose(cx, lean, crouch);
    // The order must follow Point, since the bodies and joints pick their points by that index.
    Points p = {pose.hip, pose.knee, pose.ankle, pose.shoulder, pose.elbow, pose.hand, pose.head};
    for (Vec2& point : p) {
        point = cx.xform(point);
    }
    return p;
}

// The far limbs sit a little behind the near ones.
constexpr Vec2 FAR_LEG{-3.0, 1.5};
// FAR_ARM and FAR_HAND are the offsets RiderArt::draw_far uses, so on a level bike the far arm
// keeps its place when the seated rider gives way to this one. Change them together.
constexpr Vec2 FAR_ARM{3.0, 1.0};
constexpr Vec2 FAR_HAND{2.0, 0.0};

// Stains: where on the limbs they sit, each (body, fraction from end 0 toward end 1, offset).
struct Spot {
    RiderRagdoll::Part part;
    double t;
    Vec2 offset;
};
struct StainKind {
    std::string_view kind;
    double from;  // wear above which it shows
    double base_size;
    double alpha;
};
constexpr double STAIN_FROM = 0.02;
constexpr StainKind MUD{"mud", STAIN_FROM, 9.0, 0.85};
constexpr StainKind BLOOD{"blood", STAIN_FROM, 10.0, 0.92};
constexpr double STAIN_SIZE_STEP = 3.0;
// Listed in order of appearance: light wear shows the first spots and heavier wear adds the later
// ones, so mud starts on the shin.
constexpr std::array<Spot, 6> MUD_SPOTS = {{{RiderRagdoll::LEG_L, 0.5, {}},
                                            {RiderRagdoll::LEG_L, 1.0, {}},
                                            {RiderRagdoll::LEG_U, 0.6, {}},
                                            {RiderRagdoll::TORSO, 0.25, {}},
                                            {RiderRagdoll::ARM_U, 1.0, {}},
                                            {RiderRagdoll::LEG_L, 0.2, {}}}};
constexpr std::array<Spot, 7> BLOOD_SPOTS = {{{RiderRagdoll::TORSO, 0.7, {}},
                                              {RiderRagdoll::TORSO, 0.5, {}},
                                              {RiderRagdoll::ARM_L, 0.5, {}},
                                              {RiderRagdoll::LEG_U, 0.5, {}},
                                              {RiderRagdoll::HEAD, 0.0, {5.0, 3.0}},
                                              {RiderRagdoll::ARM_U, 0.6, {}},
                                              {RiderRagdoll::LEG_L, 0.4, {}}}};

}  // namespace

// Leaves condition to the caller; while it is null the rider is drawn without stains.
RiderRagdoll* RiderRagdoll::spawn(Node& parent, std::shared_ptr<const VehicleData> data, const Launch& launch) {
    auto* ragdoll = parent.make_child<RiderRagdoll>("RiderRagdoll");
    ragdoll->set_z_index(DRAW_ORDER);
    ragdoll->set_redraw_every_frame(true);
    ragdoll->data = std::move(data);
    ragdoll->_build(launch);
    return ragdoll;
}

// Relies on _build having turned the body so that its local x axis runs from a to b around the
// middle. A limb 40 long at (100, 50) with rotation 0 has its ends at (80, 50) and (120, 50).
Vec2 RiderRagdoll::end(Part part, int which) const {
    const Limb& limb = _limbs[part];
    const Vec2 axis = Vec2{1.0, 0.0}.rotated(limb.body->rotation());
    return limb.body->position() + axis * (limb.length * (which == 0 ? -0.5 : 0.5));
}

void RiderRagdoll::_build(const Launch& launch) {
    const Points points = world_pose(launch.cx, launch.lean, launch.crouch);
    // Clamped once and used for both the velocities and the spins below, so the limbs leave as one
    // turning body and don't tear at the joints.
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
            // Inertia of a disc, m * r * r / 2: for the head 1.4 * 121 / 2 = 84.7, plus the floor.
            body->set_inertia(spec.mass * spec.width * spec.width / 2.0 + INERTIA_FLOOR);
        } else {
            limb.length = a.distance_to(b);
            const double radius = CAP_RADIUS * spec.width;
            // The radius is 0.4 of the width and the overhang two radii: the torso, 22 wide, gets
            // radius 8.8 and 17.6 px of extra length. The max matters for limbs shorter than a
            // fifth of their width.
            body->add_shape(Shape2D::capsule(std::max(limb.length + CAP_OVERHANG * spec.width, spec.width), radius));
            body->set_position((a + b) * 0.5);
            body->set_rotation((b - a).angle());
            // A rod's length term plus a term for the width. The torso in the resting pose, 44.8
            // px long, gets 5.5 * (167.1 + 30.25), about 1085, plus the floor.
            body->set_inertia(spec.mass * (limb.length * limb.length / 12.0 + spec.width * spec.width / 16.0) +
                              INERTIA_FLOOR);
        }
        body->set_mass(spec.mass);
        body->set_collision_layer(PhysLayers::RAGDOLL);
        // Limbs overlap at the joints, so letting them collide with each other would push them
        // apart against the pins.
        body->set_collision_mask(PhysLayers::TERRAIN);
        // Static ground is always swept; a bullet is swept against other rigid bodies as well.
        body->set_bullet(true);
        body->set_linear_damping(LINEAR_DAMP);
        body->set_angular_damping(ANGULAR_DAMP);
        body->set_friction(FRICTION);
        body->set_bounce(BOUNCE);
        body->set_contact_monitor(true);
        // Velocity of a point on a turning body, so the position must be set by now. With w = 2, a
        // limb 50 px above the bike's origin gets 100 px/s forward on top of the bike's own speed;
        // eject is the same for all limbs.
        const Vec2 r = body->position() - launch.cx.origin;
        body->set_linear_velocity(launch.velocity + Vec2{-r.y * w, r.x * w} + launch.eject);
        // The random share makes two throws from the same launch tumble differently.
        body->set_angular_velocity(w + random.randf_range(-SPIN_JITTER, SPIN_JITTER));
        // A contact may come before the first physics_process, and without this it would be
        // measured with an unset velocity.
        limb.last_velocity = body->linear_velocity();
        // part is copied into the handler because i is gone when a contact arrives. A contact
        // without another body reports layer 0, which _on_contact ignores.
        body->contact_began.connect(this, [this, part = Part(i)](const ContactEvent2D& contact) {
            _on_contact(part, contact.other != nullptr ? contact.other->collision_layer() : 0U);
        });
    }
    // A second loop, because a joint ties two bodies and both have to exist.
    for (int i = 0; i < JOINT_COUNT; ++i) {
        const JointSpec& spec = JOINTS[i];
        PinJoint2D* joint = make_child<PinJoint2D>();
        joint->set_position(joint_anchor(i, points));
        joint->set_bodies(_limbs[spec.parent].body, _limbs[spec.child].body);
        // Scales the limit's spring to the child's inertia: half of LIMIT_FULL_INERTIA gives half
        // the stiffness, damping and torque, and heavier limbs get the full values. At full
        // strength a light forearm would be flung about by its own limit.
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
        // Kept for _on_contact: when a contact is reported, the body's current velocity may
        // already include the bounce.
        limb.last_velocity = limb.body->linear_velocity();
        limb.cooldown = std::max(0.0, limb.cooldown - delta);
    }
}

// Strength is the limb's whole speed, not just the part into the ground, so a fast scrape counts
// as well. The cooldown belongs to the limb: head and torso landing together give two impacts,
// while one limb rattling on the ground gives one per cooldown.
void RiderRagdoll::_on_contact(Part part, std::uint32_t other_layer) {
    Limb& limb = _limbs[part];
    const double strength = limb.last_velocity.length();
    if ((other_layer & PhysLayers::TERRAIN) == 0 || strength < MIN_IMPACT || limb.cooldown > 0.0) {
        return;
    }
    limb.cooldown = IMPACT_COOLDOWN;
    impact.emit(limb.body->position(), strength);
}

Vec2 RiderRagdoll::_along(Part part, double t) const {
    return lerp(end(part, 0), end(part, 1), t);
}

void RiderRagdoll::draw() {
    // The torso stands for all bodies, since _build makes them in one go.
    if (_limbs[TORSO].body == nullptr || data == nullptr) {
        return;
    }
    if (SpriteArt::enabled()) {
        _draw_textured();
    } else {
        _draw_procedural();
    }
    _draw_stains();
}

void RiderRagdoll::_draw_textured() {
    // tex is given just a part name, so the record's id has to be set before the calls below.
    SpriteArt::set_current_id(data->id);
    SpriteArt::limb(*this, SpriteArt::tex("piernas_muslo"), end(LEG_U, 0), end(LEG_U, 1), SpriteArt::LEGS_HIP,
                    SpriteArt::KNEE_CUT);
    SpriteArt::limb(*this, SpriteArt::tex("piernas_pantorrilla"), end(LEG_L, 0), end(LEG_L, 1), SpriteArt::KNEE_CUT,
                    SpriteArt::BOOT);
    SpriteArt::limb(*this, SpriteArt::tex("torso"), end(TORSO, 0), end(TORSO, 1), SpriteArt::TORSO_HIP,
                    SpriteArt::TORSO_NECK);
}

void RiderRagdoll::_draw_procedural() {
    const Transform2D world;
    const VehicleData& d = *data;
    // The knee comes from the thigh's end and the ankle from the shin's; the shin's upper end is
    // not used. Both halves therefore meet in the picture even when the pin gives a little under a
    // hard hit.
    RiderArt::leg(*this, world, end(LEG_U, 0) + FAR_LEG, end(LEG_U, 1) + FAR_LEG, end(LEG_L, 1) + FAR_LEG,
                  d.color_secondary.darkened(RiderArt::PANTS_FAR_DARKEN), d.color_primary, true);
    RiderArt::arm(*this, world, end(ARM_U, 0) + FAR_ARM, end(ARM_U, 1) + FAR_ARM, end(ARM_L, 1) + FAR_HAND,
                  d.color_rider.darkened(RiderArt::SLEEVE_FAR_DARKEN), d.color_primary, true);
    RiderArt::leg(*this, world, end(LEG_U, 0), end(LEG_U, 1), end(LEG_L, 1), d.color_secondary, d.color_primary,
                  false);
    RiderArt::torso(*this, world, end(TORSO, 0), end(TORSO, 1), d.color_rider, d.color_primary);
    RiderArt::arm(*this, world, end(ARM_U, 0), end(ARM_U, 1), end(ARM_L, 1),
                  d.color_rider.lightened(RiderArt::SLEEVE_NEAR_LIGHTEN), d.color_primary, false);
    const RigidBody2D& head = *_limbs[HEAD].body;
    // The head is drawn in its body's own frame, with the empty vector as its centre, so the
    // helmet turns with the body.
    RiderArt::helmet(*this, Transform2D::from(head.rotation(), head.position()), {}, d);
}

void RiderRagdoll::_draw_stains() {
    if (condition == nullptr) {
        return;
    }
    const Transform2D world;
    const auto stain = [&](const StainKind& kind, std::span<const Spot> spots, double amount) {
        // Written as a negation so that a NaN amount also returns here and does not reach the cast
        // to an integer.
        if (!(amount > kind.from)) {
            return;
        }
        // Blood 0.3 over 7 spots gives ceil(2.1) = 3; the min keeps an amount above 1 inside the
        // table.
        const auto count = std::min(spots.size(), static_cast<std::size_t>(std::ceil(amount * spots.size())));
        for (std::size_t i = 0; i < count; ++i) {
            const Spot& spot = spots[i];
            const int variant = static_cast<int>(i);
            BikeArt::_splat(*this, world, kind.kind, variant, _along(spot.part, spot.t) + spot.offset,
                            kind.base_size + STAIN_SIZE_STEP * (variant % 3), kind.alpha);
        }
    };
    // Mud first, so that blood lies on top where spots meet.
    stain(MUD, MUD_SPOTS, condition->dirt());
    stain(BLOOD, BLOOD_SPOTS, condition->blood());
}

}  // namespace zk

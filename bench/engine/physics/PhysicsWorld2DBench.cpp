/*
 * Times three loads on the 2D physics: a jointed ragdoll thrown over a long polyline, single ray
 * casts against that same polyline, and a bike passing through 500 trigger areas. Each benchmark
 * builds its own scene tree from plain nodes, then steps the tree or queries its world inside the
 * timed loop. Layers and masks decide who meets whom: limbs look for terrain, areas look for
 * vehicles, and the ground and the bike look for nothing themselves. Positions are in pixels with
 * y growing downward.
 */
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionObject2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PinJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/StaticBody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using zk::Vec2;

constexpr double TICK = 1.0 / 120.0;
constexpr std::uint32_t TERRAIN = 1;
constexpr std::uint32_t VEHICLES = 2;
constexpr std::uint32_t RAGDOLL = 8;
constexpr int GROUND_SEGMENTS = 2000;
constexpr double SEGMENT = 20.0;

// Rolling ground 40,000 px long: one polyline of 2000 segments.
void add_ground(zk::SceneTree& tree) {
    std::vector<Vec2> points;
    // The bound is inclusive because 2000 segments need 2001 points; the last one lies at x =
    // 40,000.
    for (int i = 0; i <= GROUND_SEGMENTS; ++i) {
        const double x = SEGMENT * i;
        points.push_back({x, 60.0 * std::sin(x / 400.0) + 25.0 * std::sin(x / 97.0)});
    }
    auto* ground = tree.root()->make_child<zk::StaticBody2D>("ground");
    ground->set_collision_layer(TERRAIN);
    ground->set_collision_mask(0);
    ground->set_tag("dirt");
    ground->add_shape(zk::Shape2D::polyline(std::move(points)));
}

// Lays a capsule from a to b: the body sits at the midpoint and is turned along the line, so the
// ends land on the points where the pins go.
zk::RigidBody2D* add_limb(zk::Node& parent, Vec2 a, Vec2 b, double width, double mass) {
    auto* limb = parent.make_child<zk::RigidBody2D>("limb");
    const double length = a.distance_to(b);
    limb->set_position((a + b) * 0.5);
    limb->set_rotation((b - a).angle());
    // The radius is 0.4 of the width, and the length gains two radii so the round caps reach past
    // the joints. The torso, about 31 px long and 22 wide, gets 48.6 and 8.8. The max keeps a very
    // short limb at least as long as it is wide.
    limb->add_shape(zk::Shape2D::capsule(std::max(length + 0.8 * width, width), 0.4 * width));
    limb->set_mass(mass);
    // A rod's inertia plus a share for its thickness; the added 1 keeps it above zero for tiny
    // limbs. The lower arm comes to about 32.8, the torso to about 609.
    limb->set_inertia(mass * (length * length / 12.0 + width * width / 16.0) + 1.0);
    limb->set_collision_layer(RAGDOLL);
    // No limb has the ragdoll layer in its mask, so the limbs overlapping at the joints do not
    // push each other apart.
    limb->set_collision_mask(TERRAIN);
    limb->set_linear_damping(0.04);
    limb->set_angular_damping(2.4);
    limb->set_friction(0.9);
    limb->set_bounce(0.12);
    limb->set_bullet(true);
    limb->set_contact_monitor(true);
    limb->set_linear_velocity({700, -300});
    // The listener makes contact reporting part of the measured step.
    limb->contact_began.connect([](const zk::ContactEvent2D& event) { benchmark::DoNotOptimize(event.approach_speed); });
    return limb;
}

void pin(zk::Node& parent, zk::RigidBody2D* a, zk::RigidBody2D* b, Vec2 at, double lower, double upper) {
    auto* joint = parent.make_child<zk::PinJoint2D>("pin");
    joint->set_position(at);
    joint->set_bodies(a, b);
    // Scales the limit's strength to the inertia of b, which every caller passes as the outer
    // body. A lower arm of about 32.8 gets 0.082 of the full values; from 400 up the share stays
    // at 1.
    const double share = std::min(b->inertia(), 400.0) / 400.0;
    joint->set_angle_limit({lower, upper, 90000.0 * share, 2600.0 * share, 400000.0 * share, 0.5});
}

// A rider of ten bodies and nine pins, thrown forward 150 px above the ground.
void add_ragdoll(zk::SceneTree& tree) {
    zk::Node* rider = tree.root()->make_child<zk::Node2D>("rider");
    const Vec2 hip{400, -150};
    const Vec2 shoulder = hip + Vec2{8, -30};
    const Vec2 head = shoulder + Vec2{4, -16};
    zk::RigidBody2D* torso = add_limb(*rider, hip, shoulder, 22, 5.5);
    auto* skull = rider->make_child<zk::RigidBody2D>("head");
    skull->set_position(head);
    skull->add_shape(zk::Shape2D::circle(11));
    skull->set_mass(1.4);
    skull->set_collision_layer(RAGDOLL);
    skull->set_collision_mask(TERRAIN);
    skull->set_linear_velocity({700, -300});
    pin(*rider, torso, skull, shoulder + (head - shoulder) * 0.75, -0.9, 0.9);
    // The two sides differ by 6 px in height at elbow and knee, so the left and right limbs do not
    // lie exactly on each other.
    for (const double side : {-3.0, 3.0}) {
        const Vec2 elbow = shoulder + Vec2{14, 10 + side};
        const Vec2 hand = elbow + Vec2{16, -4};
        const Vec2 knee = hip + Vec2{20, 6 + side};
        const Vec2 ankle = knee + Vec2{-4, 24};
        zk::RigidBody2D* arm_u = add_limb(*rider, shoulder, elbow, 11, 1.2);
        zk::RigidBody2D* arm_l = add_limb(*rider, elbow, hand, 10, 1.1);
        zk::RigidBody2D* leg_u = add_limb(*rider, hip, knee, 14, 2.6);
        zk::RigidBody2D* leg_l = add_limb(*rider, knee, ankle, 12, 2.2);
        pin(*rider, torso, arm_u, shoulder, -2.6, 2.6);
        // Elbow and knee bend almost one way only, and in opposite directions: the elbow down to
        // -2.4, the knee up to 2.5, each with 0.15 of play the other way.
        pin(*rider, arm_u, arm_l, elbow, -2.4, 0.15);
        pin(*rider, torso, leg_u, hip, -1.9, 1.9);
        pin(*rider, leg_u, leg_l, knee, -0.15, 2.5);
    }
}

// One physics tick of the thrown rider over the long ground, from the throw until it lies still
// (some three seconds), then thrown again.
void BM_RagdollStepOver2000Segments(benchmark::State& state) {
    constexpr int TICKS_PER_THROW = 360;
    auto tree = std::make_unique<zk::SceneTree>();
    int ticks = 0;
    for (auto _ : state) {
        // True on the very first pass too, so the empty tree made above is never stepped. 360
        // ticks of 1/120 s make 3 s per throw.
        if (ticks++ % TICKS_PER_THROW == 0) {
            state.PauseTiming();
            tree = std::make_unique<zk::SceneTree>();
            add_ground(*tree);
            add_ragdoll(*tree);
            // Done while the clock is paused, or the first tick of each throw would carry the
            // set-up cost.
            tree->physics_step(0.0);  // builds the shapes and joints
            state.ResumeTiming();
        }
        tree->physics_step(TICK);
    }
}
BENCHMARK(BM_RagdollStepOver2000Segments)->Unit(benchmark::kMicrosecond);

// The stain ray: 130 px straight down through the ground line at ever new x.
void BM_RayQueryDown(benchmark::State& state) {
    zk::SceneTree tree;
    add_ground(tree);
    zk::PhysicsWorld2D& world = zk::PhysicsWorld2D::of(tree);
    double x = 0.0;
    for (auto _ : state) {
        // 137 shares no factor with 40,000, so the ray visits 40,000 different positions before
        // one repeats. The ground stays within 85 px of zero (60 + 25), so a ray from -130 to 130
        // crosses it each time.
        x = zk::posmod(x + 137.0, SEGMENT * GROUND_SEGMENTS);
        benchmark::DoNotOptimize(world.ray_cast({x, -130}, {x, 130}, TERRAIN));
    }
}
BENCHMARK(BM_RayQueryDown);

// A track's worth of triggers (every 80 px a coin or a 3200 px tall gate, under one track node)
// and a bike of three bodies riding through them at 1500 px/s.
void BM_TriggerStep500Areas3Bodies(benchmark::State& state) {
    constexpr int AREAS = 500;
    constexpr double SPACING = 80.0;
    zk::SceneTree tree;
    zk::Node* race = tree.root()->make_child<zk::Node2D>("race");
    zk::Node* track = race->make_child<zk::Node2D>("track");
    int reports = 0;
    for (int i = 0; i < AREAS; ++i) {
        auto* area = track->make_child<zk::Area2D>("pickup");
        area->set_collision_layer(0);
        area->set_collision_mask(VEHICLES);
        area->set_position({SPACING * i, i % 10 == 0 ? 0.0 : -40.0});
        // Every tenth area is a gate, giving 50 gates and 450 coins. A coin at y -40 is within a
        // wheel's reach: the wheel's centre rides at y 10, 50 px away, and the radii add up to 56.
        area->add_shape(i % 10 == 0 ? zk::Shape2D::rect({60, 3200}, {0, -1200}) : zk::Shape2D::circle(26));
        area->body_entered.connect([&reports](zk::CollisionObject2D*) { ++reports; });
    }
    auto* bike = race->make_child<zk::Node2D>("bike");
    auto* chassis = bike->make_child<zk::KinematicBody2D>("chassis");
    chassis->add_shape(zk::Shape2D::polygon({{-66, -4}, {-50, -24}, {22, -26}, {54, -8}, {42, 22}, {-42, 22}}));
    chassis->add_shape(zk::Shape2D::circle(13, {-16, -46}));
    chassis->add_shape(zk::Shape2D::circle(10, {-8, -70}));
    std::vector<zk::KinematicBody2D*> bodies{chassis};
    for (const double side : {-65.0, 65.0}) {
        auto* wheel = bike->make_child<zk::KinematicBody2D>("wheel");
        wheel->add_shape(zk::Shape2D::circle(30));
        wheel->set_position({side, 30});
        bodies.push_back(wheel);
    }
    for (zk::KinematicBody2D* body : bodies) {
        body->set_collision_layer(VEHICLES);
        body->set_collision_mask(0);
    }
    double x = 0.0;
    for (auto _ : state) {
        // 12.5 px a tick, so a lap of 40,000 px takes 3200 ticks; the wrap then puts the bike back
        // at the start and the areas are entered anew.
        x = zk::posmod(x + 1500.0 * TICK, SPACING * AREAS);
        // Only the parent moves; the chassis and wheels follow as its children.
        bike->set_position({x, -20});
        tree.physics_step(TICK);
    }
    // Entries per second of measured time, one for each body entering an area; a rate of zero
    // would mean that the triggers were not being hit.
    state.counters["reports"] = benchmark::Counter(reports, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriggerStep500Areas3Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

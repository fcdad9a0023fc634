/*
 * Drops, throws and spins balls in small worlds and checks where they end, what contacts they
 * report and how impulses change their motion. Worlds come from the shared test scene, where y
 * grows downward, so "up" is a negative velocity and the highest point is the smallest y. Node
 * setters, velocities and impulses are applied between steps, and a step then writes the simulated
 * motion back to the node. The last test watches heap use once the scene has warmed up.
 */
#include "engine/physics/RigidBody2D.h"

#include "PhysicsTestScene.h"
#include "engine/core/AllocationCounter.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionObject2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zk {
namespace {

using test::RAGDOLL;
using test::TERRAIN;
using test::TICK;

TEST(RigidBody2D, FallsOntoAGroundLineAndComesToRest) {
    test::PhysicsTestScene scene;
    scene.add_ground(0.0);
    RigidBody2D* ball = scene.add_ball({0, -300}, 11.0);

    scene.run(0.3);
    EXPECT_LT(ball->position().y, -250.0) << "falling under the default gravity";
    EXPECT_GT(ball->linear_velocity().y, 200.0);
    scene.run(2.0);
    // The ball's centre rests one radius above the line, at 0 - 11 = -11.
    EXPECT_NEAR(ball->position().y, -11.0, 0.5) << "resting on the line";
    EXPECT_NEAR(ball->linear_velocity().length(), 0.0, 1.0);
    EXPECT_NEAR(ball->global_position().y, ball->position().y, 1e-9);
}

TEST(RigidBody2D, OneWayRectangleStopsOnlyWhatComesFromAbove) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 velocity;
        Vec2 gravity;
        bool ends_on_top;
    };
    const Case cases[] = {
        {"dropped from above", {0, -200}, {}, PhysicsWorld2D::DEFAULT_GRAVITY, true},
        {"thrown up from below passes, then lands on it", {0, 150}, {0, -900}, PhysicsWorld2D::DEFAULT_GRAVITY, true},
        {"flying in from the side passes", {-400, 0}, {600, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a world of its own, so no ball or deck from an earlier case is in the
        // way.
        test::PhysicsTestScene scene;
        scene.world().set_gravity(c.gravity);
        scene.add_static(Shape2D::one_way_rect({400, 16}, 8));  // top at y = -8
        RigidBody2D* ball = scene.add_ball(c.start, 11.0);
        ball->set_linear_velocity(c.velocity);
        double highest = c.start.y;
        // The 360 ticks make 3 s. Without gravity the ball from the side covers 600 × 3 = 1800 px,
        // from -400 to about 1400, well past the deck's end at x = 200.
        for (int i = 0; i < 360; ++i) {
            scene.tree.physics_step(TICK);
            highest = std::min(highest, ball->position().y);
        }
        if (c.ends_on_top) {
            // The deck's top is at -8 and the radius is 11, so the resting centre is at -19.
            EXPECT_NEAR(ball->position().y, -19.0, 0.5);
            if (c.velocity.y < 0.0) {
                EXPECT_LT(highest, -100.0) << "rose well past the deck";
            }
        } else {
            EXPECT_GT(ball->position().x, 400.0) << "went through the deck's end";
        }
    }
}

TEST(RigidBody2D, ReportsTheStartOfATouchOncePerCollider) {
    test::PhysicsTestScene scene;
    StaticBody2D* ground = scene.add_ground(0.0, -2000.0, 2000.0, "mud");
    RigidBody2D* ball = scene.add_ball({0, -200}, 11.0);
    ball->set_contact_monitor(true);
    ball->set_mass(2.0);
    std::vector<ContactEvent2D> events;
    ball->contact_began.connect([&](const ContactEvent2D& event) { events.push_back(event); });

    double speed_before = 0.0;
    // The loop ends with the tick that reports the touch, so the speed kept is the one from just
    // before that tick, when the ball was still falling freely. The cap of 240 ticks ends the loop
    // if no touch comes.
    for (int i = 0; i < 240 && events.empty(); ++i) {
        speed_before = ball->linear_velocity().length();
        scene.tree.physics_step(TICK);
    }
    ASSERT_EQ(events.size(), 1u);
    // This refers into the vector, and a later event could reallocate it, so it is read only
    // before the world runs on.
    const ContactEvent2D& hit = events[0];
    EXPECT_EQ(hit.other, ground);
    EXPECT_EQ(hit.other_tag, "mud");
    EXPECT_NEAR(hit.normal.x, 0.0, 1e-3);
    EXPECT_NEAR(hit.normal.y, -1.0, 1e-3) << "from the ground toward the ball";
    EXPECT_NEAR(hit.point.y, 0.0, 1.0);
    // The 5 % leaves room for the speed gravity adds within the tick of the hit.
    EXPECT_NEAR(hit.approach_speed, speed_before, 0.05 * speed_before);
    EXPECT_GT(hit.normal_impulse, 0.5 * 2.0 * speed_before) << "mass times the speed it stopped";

    // Rolling on across a hundred segments of the same ground is one touch.
    ball->set_linear_velocity({900, 0});
    // At 900 px/s the ball covers at most 1800 px in 2 s, so it stays on the ground, which ends at
    // x = 2000.
    scene.run(2.0);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_GT(ball->position().x, 1000.0);
}

TEST(RigidBody2D, NoReportsWithoutMonitorOrForContactsAOneWayDeckLetsThrough) {
    test::PhysicsTestScene scene;
    scene.add_static(Shape2D::one_way_rect({400, 16}, 8));
    RigidBody2D* ball = scene.add_ball({0, 100});
    ball->set_contact_monitor(true);
    ball->set_linear_velocity({0, -700});
    int touches = 0;
    ball->contact_began.connect([&](const ContactEvent2D&) { ++touches; });
    scene.run(0.25);
    // With its centre above -30 the ball's lowest point is above -19, clear of the deck's top at
    // -8, so the whole ball has passed.
    EXPECT_LT(ball->position().y, -30.0) << "through the deck";
    EXPECT_EQ(touches, 0);
    scene.run(2.0);
    EXPECT_EQ(touches, 1) << "landing on it from above";

    // The listener stays connected, so the unchanged count comes from the monitor being off.
    ball->set_contact_monitor(false);
    ball->set_linear_velocity({0, -400});
    scene.run(1.5);
    EXPECT_EQ(touches, 1);
}

TEST(RigidBody2D, MassInertiaAndImpulsesUseTheGamesUnits) {
    test::PhysicsTestScene scene;
    scene.world().set_gravity({0, 0});
    RigidBody2D* ball = scene.add_ball({0, 0}, 10.0);
    ASSERT_TRUE(ball->set_mass(2.0));
    EXPECT_FALSE(ball->set_mass(0.0));
    EXPECT_FALSE(ball->set_inertia(-1.0));
    scene.tree.physics_step(TICK);  // builds the shapes

    ball->apply_central_impulse({100, 0});
    // The refused mass of 0 changed nothing: 100 / 2 = 50 px/s.
    EXPECT_NEAR(ball->linear_velocity().x, 50.0, 1e-3);
    ball->apply_torque_impulse(100.0);  // a disc: inertia = m·r²/2 = 100
    EXPECT_NEAR(ball->angular_velocity(), 1.0, 1e-3);
    ASSERT_TRUE(ball->set_inertia(25.0));
    ball->apply_torque_impulse(100.0);
    // The new inertia keeps the spin of 1 rad/s and the impulse adds 100 / 25 = 4.
    EXPECT_NEAR(ball->angular_velocity(), 5.0, 1e-3);

    // Two quarter-second steps: Box2D caps a body's turn per step at a quarter circle.
    scene.tree.physics_step(0.25);
    scene.tree.physics_step(0.25);
    EXPECT_NEAR(ball->position().x, 25.0, 1e-3);
    // 5 rad/s over 0.5 s gives 2.5 rad, which is more than π/2 ≈ 1.57. In one step it would be cut
    // short, while two steps of 1.25 rad each fit.
    EXPECT_NEAR(ball->rotation(), 2.5, 1e-3);
}

TEST(RigidBody2D, SettingTheNodeMovesTheBodyAndKeepsItsMotion) {
    test::PhysicsTestScene scene;
    scene.world().set_gravity({0, 0});
    auto* holder = scene.tree.root()->make_child<Node2D>("holder");
    holder->set_position({1000, 0});
    RigidBody2D* ball = scene.add_ball({0, 0}, 10.0, holder);
    ball->set_linear_velocity({120, 0});
    scene.tree.physics_step(TICK);
    EXPECT_NEAR(ball->global_position().x, 1001.0, 1e-3) << "placed under its parent, then moved a tick";

    // Positions are relative to the holder at x = 1000. The move is followed by one tick of
    // 120/120 = 1 px, giving -499. The velocity stays along the world's x axis although the body
    // is turned by 1 rad.
    ball->set_position({-500, 40});
    ball->set_rotation(1.0);
    scene.tree.physics_step(TICK);
    EXPECT_NEAR(ball->position().x, -499.0, 1e-3);
    EXPECT_NEAR(ball->position().y, 40.0, 1e-3);
    EXPECT_NEAR(ball->rotation(), 1.0, 1e-6);
    EXPECT_NEAR(ball->linear_velocity().x, 120.0, 1e-3);
}

TEST(RigidBody2D, AVelocitySetBeforeJoiningIsKept) {
    test::PhysicsTestScene scene;
    scene.world().set_gravity({0, 0});
    auto ball = std::make_unique<RigidBody2D>();
    ball->add_shape(Shape2D::circle(5));
    ball->set_linear_velocity({0, -240});
    ball->set_angular_velocity(3.0);
    // Ownership moves into the tree, so the ball is reached through the returned pointer from here
    // on. Its velocities were set before it had a world and must be applied when it joins.
    RigidBody2D* placed = static_cast<RigidBody2D*>(scene.tree.root()->add_child(std::move(ball)));
    scene.tree.physics_step(0.25);
    scene.tree.physics_step(0.25);
    EXPECT_NEAR(placed->position().y, -120.0, 1e-3);
    EXPECT_NEAR(placed->rotation(), 1.5, 1e-3);
}

TEST(RigidBody2D, SettledStepsAllocateNothing) {
    test::PhysicsTestScene scene;
    scene.add_ground(0.0);
    std::vector<RigidBody2D*> balls;
    for (int i = 0; i < 6; ++i) {
        RigidBody2D* ball = scene.add_ball({-300.0 + 100.0 * i, -100.0 - 30.0 * i});
        ball->set_contact_monitor(true);
        // The handlers do nothing themselves, so any allocation counted would come from the
        // engine's own contact and area reporting.
        ball->contact_began.connect([](const ContactEvent2D&) {});
        balls.push_back(ball);
    }
    auto* area = scene.tree.root()->make_child<Area2D>();
    area->add_shape(Shape2D::rect({60, 3200}));
    area->body_entered.connect([](CollisionObject2D*) {});
    area->body_exited.connect([](CollisionObject2D*) {});
    auto* bike = scene.tree.root()->make_child<KinematicBody2D>();
    bike->add_shape(Shape2D::circle(20));
    balls[0]->set_linear_velocity({400, 0});  // keeps one rolling, touching new segments
    // The warm-up lets buffers grow to their working size before counting starts. The bike and the
    // area are both still unplaced, so they share one spot meanwhile.
    scene.run(1.0);

    test::AllocationCounter counter;
    for (int i = 0; i < 240; ++i) {
        // x runs from -200 to 278, across the area's span of ±30, so both entering and leaving
        // happen while allocations are counted.
        bike->set_position({-200.0 + 2.0 * i, -40});  // in and out of the area
        scene.tree.physics_step(TICK);
    }
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace zk

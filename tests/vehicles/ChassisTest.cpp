/*
 * Tests the Chassis as a passive body: it takes its pose and velocity from set_state_from_rig and
 * reports an impact when the velocity jumps between two such calls while a contact flag is set.
 * The tests set body_contact and rider_hit by hand in place of a collision pass. The last two
 * cover the switch of the rider's circles, which waits for the end of the step inside a scene tree
 * and acts at once outside one.
 */
#include "vehicles/Chassis.h"

#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "vehicles/VehicleStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

// The pointers lead into the chassis's own shapes, so they hold only while the chassis lives and
// its shape list is not rebuilt. The tests collect them afresh after a step.
std::vector<const Shape2D*> rider_circles(const Chassis& chassis) {
    std::vector<const Shape2D*> circles;
    for (const Shape2D& shape : chassis.shapes()) {
        if (shape.kind == Shape2D::Kind::CIRCLE) {
            circles.push_back(&shape);
        }
    }
    return circles;
}

TEST(Chassis, SetupMakesAVehicleBodyWithTheFrameAndTheRider) {
    const VehicleStats stats = VehicleStats::from_data(VehicleData{});
    Chassis chassis;
    chassis.setup(stats);
    EXPECT_EQ(chassis.collision_layer(), PhysLayers::VEHICLES);
    EXPECT_EQ(chassis.collision_mask(), 0u);
    EXPECT_DOUBLE_EQ(chassis.angular_damp, stats.chassis_angular_damp);
    ASSERT_EQ(chassis.shapes().size(), 3u);
    EXPECT_EQ(chassis.shapes()[0].kind, Shape2D::Kind::POLYGON);
    EXPECT_EQ(chassis.shapes()[0].points.size(), 6u);
    const auto circles = rider_circles(chassis);
    // Stops the test here if the count is wrong, because the lines below index both circles.
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->offset, Vec2(-16.0, -46.0));
    EXPECT_DOUBLE_EQ(circles[0]->radius, 13.0);
    EXPECT_EQ(circles[1]->offset, Vec2(-8.0, -70.0));
    EXPECT_DOUBLE_EQ(circles[1]->radius, 10.0);
}

TEST(Chassis, ImpactIsAVelocityChangeAbove240WithinOneTickWhileTouching) {
    struct Case {
        const char* name;
        bool body_contact;
        bool rider_hit;
        Vec2 next_velocity;  // after a tick at (500, 0)
        int impacts;
    };
    // The strength is the length of the velocity change: 500 to 200 gives 300 and an impact, while
    // 500 to 260 gives exactly 240, which is not above the limit.
    const Case cases[] = {
        {"scraping at constant speed", true, false, {500.0, 0.0}, 0},
        {"frame stopped hard", true, false, {200.0, 0.0}, 1},
        {"rider stopped hard", false, true, {200.0, 0.0}, 1},
        {"exactly 240", true, false, {260.0, 0.0}, 0},
        {"same change in the air", false, false, {0.0, 0.0}, 0},
    };
    for (const Case& c : cases) {
        Chassis chassis;
        std::vector<std::pair<double, Vec2>> impacts;
        chassis.impacted.connect([&](double strength, Vec2 at) { impacts.emplace_back(strength, at); });
        // Going from rest to 500 is itself a change above 240, so the contact flags are set after
        // this call; otherwise it would count as an impact too.
        chassis.set_state_from_rig(Transform2D::from(0.0, {0.0, 0.0}), {500.0, 0.0}, 0.0);
        chassis.body_contact = c.body_contact;
        chassis.rider_hit = c.rider_hit;
        chassis.set_state_from_rig(Transform2D::from(0.3, {40.0, -5.0}), c.next_velocity, 1.5);
        ASSERT_EQ(static_cast<int>(impacts.size()), c.impacts) << c.name;
        if (c.impacts == 1) {
            EXPECT_DOUBLE_EQ(impacts[0].first, 300.0) << c.name;
            // The impact is reported at the new position, not at the one before the tick.
            EXPECT_EQ(impacts[0].second, Vec2(40.0, -5.0)) << c.name;
        }
        EXPECT_EQ(chassis.position(), Vec2(40.0, -5.0)) << c.name;
        EXPECT_NEAR(chassis.rotation(), 0.3, 1e-12) << c.name;
        EXPECT_EQ(chassis.linear_velocity, c.next_velocity) << c.name;
        EXPECT_DOUBLE_EQ(chassis.angular_velocity, 1.5) << c.name;
    }
}

TEST(Chassis, ResetStateForgetsContactAndTheLastVelocity) {
    Chassis chassis;
    int impacts = 0;
    chassis.impacted.connect([&](double, Vec2) { ++impacts; });
    chassis.set_state_from_rig({}, {300.0, 0.0}, 0.0);
    chassis.body_contact = true;
    chassis.rider_hit = true;
    chassis.reset_state();
    EXPECT_FALSE(chassis.body_contact);
    EXPECT_FALSE(chassis.rider_hit);
    // Contact is switched on again so that the remembered velocity alone decides: had 300 survived
    // the reset, the drop to zero would exceed 240 and emit.
    chassis.rider_hit = true;
    chassis.set_state_from_rig({}, {0.0, 0.0}, 0.0);
    EXPECT_EQ(impacts, 0) << "the remembered velocity was cleared to zero";
}

TEST(Chassis, RiderCirclesSwitchAfterThePhysicsStepInsideATree) {
    SceneTree tree;
    auto* chassis = tree.root()->make_child<Chassis>();
    chassis->setup(VehicleStats::from_data(VehicleData{}));
    chassis->rider_hit = true;
    chassis->set_rider_enabled(false);
    for (const Shape2D* circle : rider_circles(*chassis)) {
        EXPECT_FALSE(circle->disabled) << "still on until the step is over";
    }
    // The contact flag is cleared together with the circles, so it also outlasts the call until
    // the step has run.
    EXPECT_TRUE(chassis->rider_hit);
    tree.process_step(1.0 / 60.0);
    for (const Shape2D* circle : rider_circles(*chassis)) {
        EXPECT_TRUE(circle->disabled);
    }
    EXPECT_FALSE(chassis->rider_hit);
    EXPECT_FALSE(chassis->shapes()[0].disabled) << "the frame stays";

    chassis->set_rider_enabled(true);
    tree.process_step(1.0 / 60.0);
    for (const Shape2D* circle : rider_circles(*chassis)) {
        EXPECT_FALSE(circle->disabled);
    }
}

TEST(Chassis, RiderCirclesSwitchAtOnceOutsideATree) {
    Chassis chassis;
    chassis.setup(VehicleStats::from_data(VehicleData{}));
    chassis.rider_hit = true;
    chassis.set_rider_enabled(false);
    for (const Shape2D* circle : rider_circles(chassis)) {
        EXPECT_TRUE(circle->disabled);
    }
    EXPECT_FALSE(chassis.rider_hit);
}

}  // namespace
}  // namespace zk

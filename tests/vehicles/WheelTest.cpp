/*
 * Drives a Wheel by hand in steps of 1/120 s and checks its setup, its friction limits and the
 * landing speeds it emits through touched_down. The fixture collects those speeds in landings, so
 * a test can read both how many landings were reported and how hard each one was. In the flights
 * that end in a reported landing, set_touch comes before set_state_from_rig, so each velocity
 * arrives when the wheel already counts as airborne.
 */
#include "vehicles/Wheel.h"

#include "core/PhysLayers.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

constexpr double TICK = 1.0 / 120.0;

class WheelTest : public testing::Test {
protected:
    WheelTest() {
        wheel.setup(30.0, 1.5, 810.0);
        wheel.touched_down.connect([this](double speed) { landings.push_back(speed); });
    }

    // In the air for ticks steps at velocity v, then one touching step.
    void fly_and_land(int ticks, Vec2 v) {
        for (int i = 0; i < ticks; ++i) {
            wheel.set_touch(false, TICK);
            wheel.set_state_from_rig({}, v, 0.0);
        }
        // No rig state follows this touch, so a reported speed can only come from velocities
        // passed in during the flight.
        wheel.set_touch(true, TICK);
    }

    Wheel wheel;
    std::vector<double> landings;
};

TEST_F(WheelTest, SetupMakesAVehicleBodyWithOneCircle) {
    EXPECT_EQ(wheel.collision_layer(), PhysLayers::VEHICLES);
    EXPECT_EQ(wheel.collision_mask(), 0u);
    ASSERT_EQ(wheel.shapes().size(), 1u);
    EXPECT_DOUBLE_EQ(wheel.shapes()[0].radius, 30.0);
    EXPECT_DOUBLE_EQ(wheel.mass, 1.5);
    EXPECT_DOUBLE_EQ(wheel.inertia, 810.0);
    EXPECT_DOUBLE_EQ(wheel.angular_damp, 0.1);
}

// The expected values put the limits at 0.02 and 1.5: 2.0 is cut to 1.5, 0.8 scaled by 0.5 gives
// 0.4, and both a zero factor and a negative value end at 0.02.
TEST_F(WheelTest, FrictionStaysWithinItsLimits) {
    wheel.set_friction(2.0);
    EXPECT_DOUBLE_EQ(wheel.friction, 1.5);
    wheel.set_friction(0.8);
    wheel.scale_friction(0.5);
    EXPECT_DOUBLE_EQ(wheel.friction, 0.4);
    wheel.scale_friction(0.0);
    EXPECT_DOUBLE_EQ(wheel.friction, 0.02);
    wheel.set_friction(-1.0);
    EXPECT_DOUBLE_EQ(wheel.friction, 0.02);
}

TEST_F(WheelTest, LandingIsReportedOnlyAfterMoreThan012SecondsInTheAir) {
    wheel.set_touch(true, TICK);
    fly_and_land(14, {0.0, 400.0});  // 0.117 s
    EXPECT_TRUE(landings.empty());
    fly_and_land(15, {0.0, 400.0});  // 0.125 s
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_DOUBLE_EQ(landings[0], 400.0);
    EXPECT_DOUBLE_EQ(wheel.air_time, 0.0);
    wheel.set_touch(true, TICK);
    EXPECT_EQ(landings.size(), 1u) << "staying on the ground is no new landing";
}

TEST_F(WheelTest, LandingSpeedIsAlongTheGroundNormalAndNeverNegative) {
    // The normal has length 1 (0.36 + 0.64), so the dot product is a speed in the velocity's own
    // unit.
    wheel.contact_n = Vec2{-0.6, -0.8};
    fly_and_land(30, {300.0, 100.0});
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_NEAR(landings[0], 260.0, 1e-9);  // -(300, 100) . (-0.6, -0.8)
    fly_and_land(30, {0.0, -200.0});        // moving away from the ground
    ASSERT_EQ(landings.size(), 2u);
    // The same formula gives -160 here; the landing still counts, but with speed 0.
    EXPECT_DOUBLE_EQ(landings[1], 0.0);
}

TEST_F(WheelTest, TheFirstContactAfterAResetIsNoLanding) {
    // 60 steps are 0.5 s, far beyond the 0.12 s limit, so only the reset can keep the next touch
    // from being reported.
    for (int i = 0; i < 60; ++i) {
        wheel.set_touch(false, TICK);
    }
    wheel.reset_state();
    EXPECT_FALSE(wheel.grounded);
    EXPECT_DOUBLE_EQ(wheel.air_time, 0.0);
    wheel.set_touch(true, TICK);
    EXPECT_TRUE(landings.empty());
}

TEST_F(WheelTest, TheLastTouchedGroundIsKeptThroughTheAirAndAReset) {
    wheel.contact_n = Vec2{0.0, -1.0};
    wheel.contact_id = "mud";
    wheel.set_touch(true, TICK);
    // New contact values followed by an airborne step must not replace the ground taken over at
    // the last touching step.
    wheel.contact_n = Vec2{0.6, -0.8};
    wheel.contact_id = "ice";
    wheel.set_touch(false, TICK);
    wheel.reset_state();
    EXPECT_EQ(wheel.terrain_id, "mud");
    EXPECT_EQ(wheel.ground_normal, Vec2(0.0, -1.0));
    EXPECT_TRUE(wheel.grounded == false);
}

TEST_F(WheelTest, RigStatePlacesTheBodyAndRemembersTheAirVelocity) {
    wheel.set_state_from_rig(Transform2D::from(1.0, {10.0, 20.0}), {5.0, 6.0}, 7.0);
    EXPECT_EQ(wheel.position(), Vec2(10.0, 20.0));
    EXPECT_NEAR(wheel.rotation(), 1.0, 1e-12);
    EXPECT_EQ(wheel.linear_velocity, Vec2(5.0, 6.0));
    EXPECT_DOUBLE_EQ(wheel.angular_velocity, 7.0);
    // Grounded ticks do not overwrite the flight's velocity: the landing reports the air one.
    for (int i = 0; i < 20; ++i) {
        wheel.set_touch(false, TICK);
        wheel.set_state_from_rig({}, {0.0, 500.0}, 0.0);
    }
    wheel.set_touch(true, TICK);
    // This zero velocity arrives after the touch, so it must not show up as the landing speed.
    wheel.set_state_from_rig({}, {0.0, 0.0}, 0.0);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_DOUBLE_EQ(landings[0], 500.0);
}

}  // namespace
}  // namespace zk

/*
 * Checks the drive, brake, wheelie and lean forces one tick at a time on a test bike, at 120 and
 * 60 ticks per second. Expected values are worked out from the stats of a default VehicleData,
 * scaled by the tick length. Where a force can't be read directly, two bikes go through the same
 * ticks and the difference between them isolates it. State written to a wheel or the chassis
 * counts for the next tick only, so it is set right before that tick.
 */
#include "vehicles/VehicleDrive.h"

#include "support/TestBike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace zk::test {
namespace {

constexpr double AIR_WHEEL_DAMP = 0.1;  // a wheel off the ground, out of water

double radians(double degrees) { return degrees * PI / 180.0; }

// Most cases compare twin bikes that differ in one thing during one tick, with the bodies'
// state (what the physics reads at the start of its tick) set by the test where needed.
class VehicleDriveTest : public testing::TestWithParam<int> {
protected:
    // The test parameter is the tick rate in Hz: 120 gives 8.3 ms and 60 gives 16.7 ms.
    double dt() const { return 1.0 / GetParam(); }
    std::unique_ptr<TestBike> bike() { return std::make_unique<TestBike>(_flat, GetParam()); }
    std::unique_ptr<TestBike> flying_bike() {
        auto b = bike();
        b->place_in_air();
        return b;
    }
    // Gives the bike a second on flat ground to come to rest, so that leftover motion from placing
    // it doesn't mix with the drive.
    std::unique_ptr<TestBike> settled_bike() {
        auto b = bike();
        b->place_on_ground(0.0);
        b->run(1.0);
        return b;
    }
    // Spin added to the rear wheel by the drive in one tick, rad/s (the wheel must be in the air).
    static double drive_gain(TestBike& b) {
        const double before = b.rig.rear_omega();
        b.tick();
        // A tick adds the drive's spin and then damps the sum by 1 - 0.1 x dt. Dividing by that
        // factor undoes the damping, and what exceeds the earlier spin is the drive's share.
        return b.rig.rear_omega() / (1.0 - AIR_WHEEL_DAMP * b.dt) - before;
    }
    double engine_torque() const { return _stats.engine_torque; }

    TestGround _flat = TestGround::flat();
    VehicleStats _stats = VehicleStats::from_data(VehicleData{});
};

TEST_P(VehicleDriveTest, NoDriveOnceTheRearWheelReachesTopSpin) {
    auto b = flying_bike();
    b->intent.throttle = 1.0;
    b->run(0.2);
    const double w_max = _stats.max_wheel_omega();
    // Inertia x spin / dt is the torque that adds that spin within one tick, here enough to carry
    // the wheel 1 rad/s past its top. The same formula sets the wheel's spin in the brake tests.
    b->rig.spin_wheel(true, (w_max + 1.0) * _stats.wheel_inertia() / dt());
    b->tick();
    const double spin = b->rig.rear_omega();
    ASSERT_GE(spin * _stats.wheel_radius, _stats.max_speed);
    b->tick();
    // The throttle is still fully open, so a loss of nothing but the damping shows that no drive
    // was added.
    EXPECT_NEAR(b->rig.rear_omega(), spin * (1.0 - AIR_WHEEL_DAMP * dt()), 1e-9);
}

TEST_P(VehicleDriveTest, BrakeReversesBelow40PxPerSecondAndBrakesAbove) {
    auto b = settled_bike();
    b->intent.brake = 1.0;
    b->run(2.0);
    EXPECT_LT(b->physics->forward_speed, -150.0);
    EXPECT_LT(b->rear->angular_velocity, 0.0);
    EXPECT_GE(b->rear_surface_speed(), -0.3 * _stats.max_speed - 1.0) << "reverse tops out at 30 %";

    auto moving = settled_bike();
    moving->intent.throttle = 1.0;
    moving->run(1.5);
    moving->intent = {0.0, 1.0, 0.0};
    const double speed = moving->physics->forward_speed;
    ASSERT_GT(speed, 400.0);
    // Starts above any real spin, so that the first sample replaces it. The run ends on the first
    // tick below the threshold, before the brake can turn into reverse and spin the wheel
    // backward.
    double slowest_spin = 1e9;
    moving->run_until(3.0, [&](const TestBike& t) {
        slowest_spin = std::min(slowest_spin, t.rear->angular_velocity);
        return t.physics->forward_speed < VehicleDrive::MOVING_FORWARD_THRESHOLD;
    });
    // Tells a bike that really slowed down from a run that merely used up its 3 s.
    EXPECT_LT(moving->physics->forward_speed, VehicleDrive::MOVING_FORWARD_THRESHOLD);
    EXPECT_GE(slowest_spin, 0.0) << "braking never spins the wheel backward";
}

TEST_P(VehicleDriveTest, DriveFadesAsTheNoseClimbsUntilAQuarterSecondInTheAir) {
    struct Case {
        const char* name;
        double nose_up;  // degrees
        double lean;
        double air;  // s before the measured tick
        double share;
    };
    // The first two rows fit a fade from 48 to 70 degrees, with 59 in the middle. Holding a
    // wheelie moves it up by 6 degrees, so half the drive is left at 65. The air time decides the
    // last row: 0.3 s is past the quarter second, so even 85 degrees costs nothing.
    const Case cases[] = {
        {"halfway through the fade", 59.0, 0.0, 0.1, 0.5},
        {"at 70 degrees", 70.0, 0.0, 0.1, 0.0},
        {"holding a wheelie, the fade starts at 54", 65.0, -1.0, 0.1, 0.5},
        {"after 0.25 s in the air", 85.0, 0.0, 0.3, 1.0},
    };
    for (const Case& c : cases) {
        auto level = flying_bike();
        auto climbing = flying_bike();
        for (TestBike* b : {level.get(), climbing.get()}) {
            b->intent = {1.0, 0.0, c.lean};
            // Stops one tick short, because the tick below completes the air time. Rotation is
            // negative for nose up.
            b->run(c.air - dt());
            // One tick nose up for both, so that the wheelie hold is acting on the next.
            b->chassis->set_rotation(-radians(c.nose_up));
            b->tick();
        }
        // Both bikes have the same history up to this point, so the angle is the only difference
        // in the measured tick.
        level->chassis->set_rotation(0.0);
        climbing->chassis->set_rotation(-radians(c.nose_up));
        const double full = drive_gain(*level);
        EXPECT_NEAR(drive_gain(*climbing), c.share * full, 1e-6 * full) << c.name;
        // Guards the comparison above, which would pass with no drive at all on either bike.
        EXPECT_GT(full, 0.1) << c.name;
    }
}

TEST_P(VehicleDriveTest, EngineTorquePitchesTheNoseUpFullyInTheAirLessWhenLeaningForwardOnTheGround) {
    struct Case {
        const char* name;
        bool on_ground;
        double lean;
        double share;
    };
    // On the ground a forward lean takes away up to 60 % of the lift: half forward leaves 1 - 0.6
    // x 0.5 = 0.7 and full forward 0.4. Leaning back adds nothing, and in the air the lean has no
    // say.
    const Case cases[] = {
        {"air", false, 1.0, 1.0}, {"ground", true, 0.0, 1.0}, {"ground, half forward", true, 0.5, 0.7},
        {"ground, full forward", true, 1.0, 0.4}, {"ground, leaning back", true, -1.0, 1.0},
    };
    for (const Case& c : cases) {
        auto idle = flying_bike();
        auto driven = flying_bike();
        // The idle twin leans just as far, so subtracting its rate removes the lean's own torque
        // and leaves the engine's.
        idle->intent.lean = c.lean;
        driven->intent = {1.0, 0.0, c.lean};
        for (TestBike* b : {idle.get(), driven.get()}) {
            b->front->grounded = c.on_ground;  // the physics takes the bike for grounded
            b->tick();
        }
        // From standstill the smoothed throttle opens by throttle_response x dt and the torque
        // has its launch boost of 2.1.
        const double torque = engine_torque() * _stats.throttle_response * dt() * 2.1;
        const double lift = torque * _stats.reaction_factor * c.share / _stats.chassis_inertia *
                            VerletRig::TORQUE_RESPONSE * dt();
        EXPECT_NEAR(driven->rig.nose_up_rate() - idle->rig.nose_up_rate(), lift, 0.02 * lift) << c.name;
    }
}

TEST_P(VehicleDriveTest, WheelieHoldSteersTheNoseTowardItsTarget) {
    auto low = flying_bike();
    auto lifted = flying_bike();
    for (TestBike* b : {low.get(), lifted.get()}) {
        b->intent = {1.0, 0.0, -1.0};
        b->run(1.0 / 12.0);  // smoothed throttle 0.75, not yet flying
    }
    // At 2 degrees this bike is too low for the hold to act. It serves as the reference that has
    // everything except the hold.
    low->chassis->set_rotation(-radians(2.0));
    lifted->chassis->set_rotation(-radians(20.0));
    const double rate = lifted->rig.nose_up_rate();
    low->tick();
    lifted->tick();
    EXPECT_FALSE(low->physics->holding_wheelie) << "under 3 degrees";
    EXPECT_TRUE(lifted->physics->holding_wheelie);
    // Toward 9/s x (44 - 20 degrees), by at most 320 dt rad/s in a tick.
    const double change = std::min(9.0 * radians(44.0 - 20.0) - rate, 320.0 * dt());
    EXPECT_NEAR(lifted->rig.nose_up_rate() - low->rig.nose_up_rate(), change, 0.03 * change);

    lifted->intent.lean = -0.4;
    lifted->tick();
    EXPECT_FALSE(lifted->physics->holding_wheelie) << "needs a lean of -0.5 or more";
}

TEST_P(VehicleDriveTest, BrakingStopsAWheelButNeverReversesIt) {
    struct Case {
        double spin;
        bool braked;
    };
    // Rear brake: 90000 x 1.5 x 0.6, at most what stops the wheel within the tick.
    const double most = 90000.0 * 1.5 * 0.6 / _stats.wheel_inertia() * dt();
    // A spin of 0.005 is so small that the brake leaves it alone and only the damping acts. The
    // other two show that the brake works against either direction.
    for (const Case c : {Case{0.005, false}, Case{1.0, true}, Case{-1.0, true}}) {
        auto b = flying_bike();
        b->tick();
        b->rig.spin_wheel(true, c.spin * _stats.wheel_inertia() / dt());
        b->tick();
        const double spin = b->rig.rear_omega();
        b->intent.brake = 1.0;
        b->chassis->linear_velocity = {100.0, 0.0};  // moving: the brake brakes
        b->tick();
        // The brake takes off at most the spin that is there, with the sign of that spin, so the
        // result stops at zero.
        const double braked = c.braked ? spin - std::copysign(std::min(most, std::abs(spin)), spin) : spin;
        EXPECT_NEAR(b->rig.rear_omega(), braked * (1.0 - AIR_WHEEL_DAMP * dt()), 1e-9) << "spin " << c.spin;
        EXPECT_GE(b->rig.rear_omega() * c.spin, 0.0) << "spin " << c.spin;
    }
}

TEST_P(VehicleDriveTest, CoastBrakeWorksAtAnySpeedAndLeavesTheIntentAlone) {
    auto b = flying_bike();
    b->tick();
    b->rig.spin_wheel(true, _stats.wheel_inertia() / dt());
    b->tick();
    const double spin = b->rig.rear_omega();
    b->physics->drive_enabled = false;
    b->physics->coasting = true;
    // At standstill a held brake would drive the bike in reverse; the coast brake must still slow
    // the wheel here.
    b->chassis->linear_velocity = {};
    b->tick();
    // 90000 x 1.5 x 0.6 x 0.45 on the rear wheel.
    const double expected = (spin - 36450.0 / _stats.wheel_inertia() * dt()) * (1.0 - AIR_WHEEL_DAMP * dt());
    // Where the brake is strong enough to stop the wheel within the tick, the spin ends at zero,
    // not below.
    EXPECT_NEAR(b->rig.rear_omega(), std::max(expected, 0.0), 1e-9);
    EXPECT_DOUBLE_EQ(b->intent.brake, 0.0);
}

TEST_P(VehicleDriveTest, LeanTorqueFadesAsTheSpinInTheLeanedDirectionReachesTheTop) {
    const double top = _stats.max_spin_speed * VehicleDrive::AIR_SPIN_BOOST;  // in the air
    auto still = flying_bike();
    auto at_top = flying_bike();
    auto other_way = flying_bike();
    for (TestBike* b : {still.get(), at_top.get(), other_way.get()}) {
        b->tick();
        b->intent.lean = 1.0;
    }
    // Only the spin that the physics reads is set. The rates compared below come from the rig, so
    // they differ by the torque of this one tick alone.
    still->chassis->angular_velocity = 0.0;
    at_top->chassis->angular_velocity = top;
    other_way->chassis->angular_velocity = -top;
    for (TestBike* b : {still.get(), at_top.get(), other_way.get()}) {
        b->tick();
    }
    const double full = _stats.air_lean_accel * VehicleDrive::AIR_LEAN_BOOST * VerletRig::TORQUE_RESPONSE * dt();
    // The bike at top spin gets no lean torque and the still one gets all of it, nose down, so
    // their difference is the full torque. Spinning against the lean reduces nothing.
    EXPECT_NEAR(at_top->rig.nose_up_rate() - still->rig.nose_up_rate(), full, 0.02 * full);
    EXPECT_NEAR(other_way->rig.nose_up_rate(), still->rig.nose_up_rate(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(TickRates, VehicleDriveTest, testing::Values(120, 60),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

}  // namespace
}  // namespace zk::test

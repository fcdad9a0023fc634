/*
 * Checks the forces, grip and state that VehiclePhysics gives a bike, with each test run at 120
 * and at 60 ticks per second. A test takes a bike resting on the ground or hung high in the air,
 * sets driver intent and physics fields, ticks, and reads the result back from the chassis, wheels
 * and rig. Expected values are computed with the tick length dt(), so they hold at both rates.
 * Where other forces would blur an effect, a twin bike without it goes through the same ticks and
 * its change is subtracted.
 */
#include "vehicles/VehiclePhysics.h"

#include "support/TestBike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zk::test {
namespace {

constexpr double MASS = 10.0;        // the default bike's chassis
// 10 for the chassis plus 2 × 1.5 for the wheels. A force sized by MASS alone moves the whole
// group, so its acceleration shows up scaled by 10/13.
constexpr double GROUP_MASS = 13.0;  // with both wheels
// Wheel friction expected on the default flat ground before the landing boost or water changes it.
constexpr double DIRT_GRIP = 0.92;

// The test parameter is the tick rate in ticks per second.
class VehiclePhysicsTest : public testing::TestWithParam<int> {
protected:
    // The 1.0 keeps this a floating-point division; with two integers 1 / 120 would be 0.
    double dt() const { return 1.0 / GetParam(); }
    std::unique_ptr<TestBike> bike(const TestGround& ground) { return std::make_unique<TestBike>(ground, GetParam()); }
    // High above the ground, at rest.
    std::unique_ptr<TestBike> flying_bike() {
        auto b = bike(_flat);
        b->place_in_air();
        return b;
    }
    // One second on the ground lets the forks take the weight and the wheels find their contact
    // before a test begins.
    std::unique_ptr<TestBike> settled_bike() {
        auto b = bike(_flat);
        b->place_on_ground(0.0);
        b->run(1.0);
        return b;
    }

    // A fixture member, so it outlives the bikes that the tests build on it as locals.
    TestGround _flat = TestGround::flat();
};

TEST_P(VehiclePhysicsTest, AnUnknownTerrainGivesTheDefaultGripAndResistance) {
    struct Case {
        const char* terrain;
        double grip;
        double resistance;
    };
    // Lava stands for a terrain without values of its own; mud is the control that shows the
    // terrain name is really looked up. The damping is 0.1 + 3 × resistance, so lava gives 0.4 and
    // mud 1.75.
    for (const Case c : {Case{"lava", 0.9, 0.1}, Case{"mud", 0.55, 0.55}}) {
        const TestGround ground = TestGround::flat(c.terrain);
        auto b = bike(ground);
        b->place_on_ground(0.0);
        b->run(1.0);
        for (const Wheel* wheel : {b->rear, b->front}) {
            // Stops the test here if a wheel hangs in the air, since the friction and damping
            // checks below would then say nothing about the terrain.
            ASSERT_TRUE(wheel->grounded) << c.terrain;
            EXPECT_EQ(wheel->terrain_id, c.terrain);
            EXPECT_NEAR(wheel->friction, c.grip, 1e-12) << c.terrain;
            EXPECT_NEAR(wheel->angular_damp, 0.1 + 3.0 * c.resistance, 1e-12) << c.terrain;
        }
    }
}

TEST_P(VehiclePhysicsTest, FuelRunsOutAfterTwentySecondsOfFullThrottle) {
    auto b = settled_bike();
    // A full tank is 1.0, so at full throttle this drain empties it in 1 / 0.05 = 20 s.
    b->physics->fuel_drain = 0.05;
    b->intent.throttle = 1.0;
    // The smoothed throttle takes 1/9 s to open, so the tank lasts 20 + 1/18 s.
    b->run(20.0);
    EXPECT_TRUE(b->physics->engine_running);
    EXPECT_GT(b->physics->fuel, 0.0);
    // Shows that the fuel was burnt by a bike really driving, not by an engine idling in place.
    EXPECT_GT(b->physics->forward_speed, 800.0);
    // The opening ramp saves half of its 1/9 s, so the tank runs dry at about 20.056 s, which
    // falls inside this 0.1 s.
    b->run(0.1);
    EXPECT_FALSE(b->physics->engine_running);
    EXPECT_DOUBLE_EQ(b->physics->fuel, 0.0);
    // The throttle intent is still 1.0, so the smoothed value can fall only because the engine has
    // no fuel.
    b->run(0.2);
    EXPECT_DOUBLE_EQ(b->physics->throttle_smooth, 0.0) << "a dry engine closes the throttle";
    EXPECT_DOUBLE_EQ(b->physics->fuel, 0.0);

    b->physics->refuel();
    EXPECT_DOUBLE_EQ(b->physics->fuel, 1.0);
    EXPECT_TRUE(b->physics->engine_running);
    // Opening at 9 per second, the smoothed throttle gets to about 0.9 in this time, well past the
    // 0.5 asked for.
    b->run(0.1);
    EXPECT_GT(b->physics->throttle_smooth, 0.5);
}

TEST_P(VehiclePhysicsTest, WindPushesOnlyWhileDriveIsOnAndNotCoasting) {
    struct Case {
        bool drive_enabled;
        bool coasting;
        bool pushes;
    };
    // A new bike for each case, because the gust depends on the time run and the push on the
    // speed.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        auto b = flying_bike();
        b->physics->wind = 300.0;
        b->physics->drive_enabled = c.drive_enabled;
        b->physics->coasting = c.coasting;
        b->tick();
        // At rest the wind pushes with 35 % of its strength, in a gust that starts at 0.8.
        const double gust = 0.8 + 0.2 * std::sin(0.9 * dt());
        // At 120 Hz: 300 × 0.8015 × 0.35 × 10/13 / 120 ≈ 0.54 px/s after one tick. The gust is
        // taken at dt rather than 0, so the wind clock has already advanced when the first push is
        // worked out.
        const double expected = c.pushes ? 300.0 * gust * 0.35 * MASS / GROUP_MASS * dt() : 0.0;
        EXPECT_NEAR(b->group_velocity().x, expected, 1e-9) << "drive " << c.drive_enabled << " coasting " << c.coasting;
    }
}

TEST_P(VehiclePhysicsTest, WindPushesFullyFrom700PxPerSecond) {
    // Both twins get the same impulse and ticks, so subtracting the calm one's change removes the
    // drag and leaves the wind's share.
    auto calm = flying_bike();
    auto windy = flying_bike();
    windy->physics->wind = -300.0;
    for (TestBike* b : {calm.get(), windy.get()}) {
        b->tick();  // impulses act over the last step's length
        b->rig.impulse_body({800.0 * GROUP_MASS, 0.0});
        b->tick();  // the bodies now report 800 px/s
    }
    const Vec2 calm_before = calm->group_velocity();
    const Vec2 windy_before = windy->group_velocity();
    calm->tick();
    windy->tick();
    // This is the third tick of the windy bike, hence the gust at 3 × dt.
    const double gust = 0.8 + 0.2 * std::sin(0.9 * 3.0 * dt());
    const double extra = (windy->group_velocity().x - windy_before.x) - (calm->group_velocity().x - calm_before.x);
    // The factor 0.35 of a bike at rest is gone: from 700 px/s the wind acts at full strength. The
    // tolerance is 1 % of the ungusted push, as two ticks of headwind have already made the windy
    // twin a little slower than the calm one.
    EXPECT_NEAR(extra, -300.0 * gust * MASS / GROUP_MASS * dt(), 0.01 * 300.0 * dt());
}

TEST_P(VehiclePhysicsTest, BrakeInTheAirPumpsTheBikeDown) {
    struct Case {
        double brake;
        bool drive_enabled;
        double extra_accel;  // px/s² beyond gravity
    };
    // Full brake adds 1100 × 10/13 ≈ 846 px/s² and half brake half of that, so the push follows
    // the brake value itself. A light touch of 0.15 does nothing, nor does any brake with the
    // drive off.
    for (const Case c : {Case{1.0, true, 1100.0 * MASS / GROUP_MASS}, Case{0.5, true, 550.0 * MASS / GROUP_MASS},
                         Case{0.15, true, 0.0}, Case{1.0, false, 0.0}}) {
        auto b = flying_bike();
        b->intent.brake = c.brake;
        b->physics->drive_enabled = c.drive_enabled;
        b->tick();
        // y grows downward, so the pump adds to gravity.
        EXPECT_NEAR(b->group_velocity().y, (VerletRig::GRAVITY + c.extra_accel) * dt(), 1e-9) << "brake " << c.brake;
    }
    // Holding the brake for a whole second shows that the pump clock stops at its maximum instead
    // of counting on.
    auto b = flying_bike();
    b->intent.brake = 1.0;
    b->run(1.0);
    EXPECT_DOUBLE_EQ(b->physics->pump_time(), VehiclePhysics::PUMP_MAX_TIME);
}

// A bike that pumped for pump_s in the air at 300 px/s is told its rear wheel touched ground of
// the given slope; its velocity change in that tick is compared with a twin that did not pump.
TEST_P(VehiclePhysicsTest, PumpingKicksForwardOnlyWhenLandingOnADownslope) {
    struct Case {
        const char* name;
        double slope;  // rad, positive rising ahead
        double pump_s;
        double kick;  // px/s forward
    };
    // A 0.3 s pump earns half the kick, 170 × 10/13 × 0.5 ≈ 65 px/s, and 1.0 s the full 131 px/s,
    // which a longer pump cannot exceed. Pumping for 0.08 s is too short to earn anything, even on
    // a downslope.
    const Case cases[] = {
        {"downslope", -0.2, 0.3, 170.0 * MASS * 0.5 / GROUP_MASS},
        {"long pump, capped", -0.2, 1.0, 170.0 * MASS / GROUP_MASS},
        {"flat", 0.0, 0.3, 0.0},
        {"uphill", 0.2, 0.3, 0.0},
        {"short pump", -0.2, 0.08, 0.0},
    };
    for (const Case& c : cases) {
        auto pumped = flying_bike();
        auto plain = flying_bike();
        for (TestBike* b : {pumped.get(), plain.get()}) {
            b->tick();
            b->rig.impulse_body({300.0 * GROUP_MASS, 0.0});
            b->tick();
        }
        pumped->intent.brake = 1.0;
        pumped->run(c.pump_s);
        // Released before the landing, so both twins have the same input in the tick that is
        // compared.
        pumped->intent.brake = 0.0;
        plain->run(c.pump_s);
        Vec2 change[2];
        int n = 0;
        for (TestBike* b : {pumped.get(), plain.get()}) {
            // The bikes are still high up, so the contact is written by hand. It has to be set
            // just before the tick, which reads the wheel as it stands.
            b->rear->grounded = true;
            // Up is negative y. For the downslope of -0.2 the normal is (0.199, -0.980), leaning
            // forward; flat ground gives straight up.
            b->rear->ground_normal = {-std::sin(c.slope), -std::cos(c.slope)};
            // Taken after the pump, so the extra falling speed it built up does not count as part
            // of the kick.
            const Vec2 before = b->group_velocity();
            b->tick();
            change[n++] = b->group_velocity() - before;
        }
        // The twins fall at different speeds, so their air drag differs by up to 0.15 px/s.
        EXPECT_NEAR(change[0].x - change[1].x, c.kick, 0.2) << c.name;
        // Landing uses up the pump time even where it gave no kick, so it cannot be saved for a
        // later slope.
        EXPECT_DOUBLE_EQ(pumped->physics->pump_time(), 0.0) << c.name;
    }
}

TEST_P(VehiclePhysicsTest, LandingBoostNeedsMoreThanAQuarterSecondInTheAir) {
    // The two times lie just either side of the 0.25 s limit.
    for (const double air : {0.24, 0.27}) {
        auto b = flying_bike();
        b->run(air);
        b->rear->grounded = true;
        b->tick();
        // The boost starts and loses its first dt within the same landing tick, so one tick less
        // than the full time is left.
        const double boost = air > 0.25 ? VehiclePhysics::LANDING_BOOST_TIME - dt() : 0.0;
        EXPECT_NEAR(b->physics->landing_boost(), boost, 1e-12) << "air " << air;
        // The gain follows the boost time left: 25 % at 1.8 s, and at 0.9 s it would be 0.92 ×
        // 1.125 = 1.035. The front wheel gets none.
        EXPECT_NEAR(b->rear->friction, DIRT_GRIP * (1.0 + 0.25 * boost / 1.8), 1e-12) << "air " << air;
        EXPECT_NEAR(b->front->friction, DIRT_GRIP, 1e-12) << "air " << air;
    }
}

TEST_P(VehiclePhysicsTest, EnteredWaterFiresOncePerEntry) {
    auto b = settled_bike();
    double depth = 0.0;
    // Captures depth by reference, so the test moves the water level by assigning to the variable.
    b->physics->water_query = [&depth](Vec2, double) { return depth; };
    depth = 2.0;
    b->run(0.1);
    EXPECT_EQ(b->events.water_entries, 0) << "2 px is not in water";
    EXPECT_FALSE(b->rear->in_water);
    depth = 10.0;
    b->run(0.2);
    // Both wheels meet the same depth in the same tick, yet the bike reports one entry, and
    // staying in the water adds no more.
    EXPECT_EQ(b->events.water_entries, 1);
    EXPECT_TRUE(b->rear->in_water);
    // The submerged share is depth over wheel diameter, 10 / (2 × 30).
    EXPECT_NEAR(b->rear->submerge, 10.0 / 60.0, 1e-12);
    // A single dry tick is enough to arm the event again.
    depth = 0.0;
    b->tick();
    depth = 10.0;
    b->run(0.2);
    EXPECT_EQ(b->events.water_entries, 2);
}

TEST_P(VehiclePhysicsTest, DeepWaterTakesGripAndSpinAwayTheFasterTheMore) {
    struct Case {
        double speed;
        double kept;  // share of the friction
    };
    // The share kept falls evenly from 0.6 at rest to 0.35 at 700 px/s, so 350 px/s gives 0.6 -
    // 0.25 × 0.5 = 0.475. Beyond 700 it stays at 0.35.
    for (const Case c : {Case{0.0, 0.6}, Case{350.0, 0.475}, Case{700.0, 0.35}, Case{1400.0, 0.35}}) {
        auto b = settled_bike();
        // A depth of one full diameter puts the wheel completely under.
        b->physics->water_query = [](Vec2, double radius) { return 2.0 * radius; };
        b->chassis->linear_velocity = {c.speed, 0.0};  // what the physics reads this tick
        b->tick();
        EXPECT_NEAR(b->front->friction, DIRT_GRIP * c.kept, 1e-12) << "speed " << c.speed;
        // The base 0.1, the dirt's 3 × 0.1 and 3.0 for a fully covered wheel add up to 3.4. Unlike
        // the grip, this does not change with speed.
        EXPECT_NEAR(b->front->angular_damp, 0.1 + 3.0 * 0.1 + 3.0, 1e-12) << "speed " << c.speed;
    }
}

TEST_P(VehiclePhysicsTest, BuoyancyLiftsTheWheelsWhateverTheGravity) {
    for (const double gravity_scale : {1.0, 0.5}) {
        auto b = flying_bike();
        b->physics->gravity_scale = gravity_scale;
        b->physics->water_query = [](Vec2, double radius) { return radius; };  // half under
        b->tick();
        // The lift is worked out from the full GRAVITY, not the scaled one: 2 × 1.5 × 0.22 × 0.5 /
        // 13 ≈ 0.025 of it in both cases. Scaling it too would halve the lift in the second.
        const double lift = 2.0 * 1.5 * VerletRig::GRAVITY * 0.22 * 0.5 / GROUP_MASS;
        EXPECT_NEAR(b->group_velocity().y, (VerletRig::GRAVITY * gravity_scale - lift) * dt(), 1e-9);
    }
}

TEST_P(VehiclePhysicsTest, InTheAirTheSpinIsFreeWhileLeaningAndDampedHardOnceReleased) {
    struct Case {
        double lean;
        double after;  // s in the air
        double damp;
    };
    const double ground_damp = VehicleStats::from_data(VehicleData{}).chassis_angular_damp;
    // Just after take-off the ground damping stays, with or without lean. By 0.2 s it has dropped
    // to 0.3, and by 0.5 s it rises to 3.0 unless the rider leans. A lean of 0.005 counts as
    // released, so stick noise does not keep the spin free.
    const Case cases[] = {{0.0, 0.05, ground_damp}, {0.0, 0.2, 0.3}, {0.0, 0.5, 3.0},
                          {-1.0, 0.5, 0.3},         {0.005, 0.5, 3.0}, {1.0, 0.05, ground_damp}};
    for (const Case& c : cases) {
        auto b = flying_bike();
        b->intent.lean = c.lean;
        b->run(c.after);
        EXPECT_DOUBLE_EQ(b->chassis->angular_damp, c.damp) << "lean " << c.lean << " after " << c.after;
    }
}

TEST_P(VehiclePhysicsTest, SpinIsCappedOnlyOnceTheBikeIsFlying) {
    auto launched = flying_bike();   // 0.05 s in the air: not flying yet
    auto flying = flying_bike();     // 0.2 s in the air
    launched->run(0.05);
    flying->run(0.2);
    for (TestBike* b : {launched.get(), flying.get()}) {
        // The argument is a nose-up rate, which the chassis reports as a negative angular
        // velocity, so the bike starts near -8 rad/s.
        b->rig.spin_about_rear(8.0);
        b->tick();
    }
    EXPECT_LT(launched->chassis->angular_velocity, -7.7) << "only the ground damping";
    // The body is cut to 4.2 rad/s; the wheels' orbit pulls it back up a little within the step.
    EXPECT_GT(flying->chassis->angular_velocity, -6.0);
    // Brings the time in the air past 0.5 s with no lean, where the strong damping of 3.0 takes
    // over.
    flying->run(0.3);
    EXPECT_GT(flying->chassis->angular_velocity, -4.2) << "with the lean released";
}

TEST_P(VehiclePhysicsTest, ResetStateClearsMotionButKeepsDriveAndHazards) {
    auto b = settled_bike();
    // Each field is moved off the value it would have after a reset, so the checks can tell what
    // was cleared from what was left alone.
    b->physics->wind = 100.0;
    b->physics->fuel_drain = 0.5;
    b->physics->drive_enabled = false;
    b->physics->coasting = true;
    b->physics->fuel = 0.0;
    b->physics->engine_running = false;
    b->physics->throttle_smooth = 0.8;
    b->physics->reset_state();
    EXPECT_FALSE(b->physics->coasting);
    EXPECT_DOUBLE_EQ(b->physics->throttle_smooth, 0.0);
    EXPECT_DOUBLE_EQ(b->physics->forward_speed, 0.0);
    // A settled bike has its forks pressed in, so a zero here comes from the reset.
    EXPECT_DOUBLE_EQ(b->rear_susp.compression, 0.0);
    EXPECT_DOUBLE_EQ(b->front_susp.compression, 0.0);
    // The tank is refilled and the engine restarted even though both had run out.
    EXPECT_DOUBLE_EQ(b->physics->fuel, 1.0);
    EXPECT_TRUE(b->physics->engine_running);
    EXPECT_FALSE(b->physics->drive_enabled);
    EXPECT_DOUBLE_EQ(b->physics->wind, 100.0);
    EXPECT_DOUBLE_EQ(b->physics->fuel_drain, 0.5);
}

TEST_P(VehiclePhysicsTest, SuspensionRecordsFollowTheRig) {
    auto b = settled_bike();
    EXPECT_DOUBLE_EQ(b->rear_susp.compression, b->rig.rear_compression());
    EXPECT_DOUBLE_EQ(b->front_susp.compression, b->rig.front_compression());
    EXPECT_GT(b->rear_susp.compression, 0.25) << "the rider's weight sits in the forks";
    // With y pointing down a negative rotation lifts the nose, so -0.5 rad reads as about +28.6
    // degrees. No tick is needed: the angle follows the chassis directly.
    b->chassis->set_rotation(-0.5);
    EXPECT_NEAR(b->physics->up_angle_deg(), 0.5 * 180.0 / PI, 1e-12);
}

// Runs the whole suite once per rate and names the runs 120Hz and 60Hz, which keeps the names to
// the letters and digits that gtest accepts.
INSTANTIATE_TEST_SUITE_P(TickRates, VehiclePhysicsTest, testing::Values(120, 60),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

}  // namespace
}  // namespace zk::test

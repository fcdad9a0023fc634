// The assembled bike on the test ground, at both tick rates.
#include "support/TestBike.h"

#include "engine/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace zk::test {
namespace {

// The parameter is the tick rate in Hz, so each test runs once per rate and its limits have to
// hold at both. The grounds are members and outlive the bikes that a test puts on them.
class BikeBehaviourTest : public testing::TestWithParam<int> {
protected:
    std::unique_ptr<TestBike> bike(const TestGround& ground) { return std::make_unique<TestBike>(ground, GetParam()); }
    // Seconds of full throttle from rest until the forward speed passes speed, or -1.
    double time_to_reach(const TestGround& ground, double speed) {
        auto b = bike(ground);
        b->place_on_ground(0.0);
        // Lets the bike settle on its suspension first; the clock starts after that.
        b->run(0.5);
        b->intent.throttle = 1.0;
        const double start = b->time;
        return b->run_until(30.0, [speed](const TestBike& t) { return t.physics->forward_speed > speed; })
                   ? b->time - start
                   : -1.0;
    }

    TestGround _flat = TestGround::flat();
    TestGround _course = TestGround::course();
};

TEST_P(BikeBehaviourTest, SettlesAndStaysUprightAtRest) {
    auto b = bike(_flat);
    b->place_on_ground(0.0);
    double most_tilt = 0.0;
    // Keeps the worst tilt of the whole run, so a wobble that has died out by the end still
    // counts.
    b->run(5.0, [&](TestBike& t) { most_tilt = std::max(most_tilt, std::abs(t.chassis->rotation())); });
    EXPECT_LT(most_tilt, 0.02);
    EXPECT_LT(b->speed(), 0.1);
    EXPECT_TRUE(b->rear->grounded);
    EXPECT_TRUE(b->front->grounded);
    EXPECT_FALSE(b->chassis->body_contact);
    EXPECT_FALSE(b->chassis->rider_hit);
    EXPECT_EQ(b->crash_reason, "");
    EXPECT_EQ(b->events.impacts, 0);
    // At rest the weight of the bike presses both ends in by about a third, neither fully out nor
    // near the stop.
    for (const double compression : {b->rear_susp.compression, b->front_susp.compression}) {
        EXPECT_GT(compression, 0.3);
        EXPECT_LT(compression, 0.35);
    }
}

TEST_P(BikeBehaviourTest, FullThrottleOnFlatDirtNearsTopSpeedWithoutOverspinning) {
    auto b = bike(_flat);
    b->place_on_ground(0.0);
    b->run(0.5);
    b->intent.throttle = 1.0;
    double top = 0.0;
    double fastest_wheel = 0.0;
    double most_nose_up = 0.0;
    bool frame_touched = false;
    b->run(10.0, [&](TestBike& t) {
        top = std::max(top, t.physics->forward_speed);
        fastest_wheel = std::max(fastest_wheel, t.rear_surface_speed());
        most_nose_up = std::max(most_nose_up, t.physics->up_angle_deg());
        // Once set the flag stays set, so a single tick of contact is enough to fail.
        frame_touched = frame_touched || t.chassis->body_contact || t.chassis->rider_hit;
    });
    const double max_speed = b->stats.max_speed;
    EXPECT_GT(top, 0.85 * max_speed);
    EXPECT_LE(fastest_wheel, max_speed);
    EXPECT_LT(most_nose_up, 10.0);
    EXPECT_FALSE(frame_touched);
    EXPECT_EQ(b->crash_reason, "");
}

TEST_P(BikeBehaviourTest, IceIsSlowerToGetUpToSpeedThanDirt) {
    const TestGround ice = TestGround::flat("ice");
    const double on_dirt = time_to_reach(_flat, 500.0);
    const double on_ice = time_to_reach(ice, 500.0);
    // A run that times out returns -1. If dirt did, the last check would only ask for more than
    // -5, and any time on ice would pass.
    ASSERT_GT(on_dirt, 0.0);
    ASSERT_GT(on_ice, 0.0);
    EXPECT_GT(on_ice, 5.0 * on_dirt);  // measured: 0.91 s and 9.9 s
}

TEST_P(BikeBehaviourTest, TheKickerThrowsTheBikeOverTheGapAndItLands) {
    auto b = bike(_course);
    b->place_on_ground(TestGround::START_X);
    b->run(0.5);
    b->intent.throttle = 1.0;
    ASSERT_TRUE(b->run_until(10.0, [](const TestBike& t) { return t.position().x > TestGround::KICKER_X; }));
    // Touchdowns before the kicker are taken as the starting count, so that only a later one ends
    // the jump.
    const int touchdowns = b->events.touchdowns;
    double longest_flight = 0.0;
    double flight = 0.0;
    ASSERT_TRUE(b->run_until(5.0, [&](const TestBike& t) {
        // Adds up the time in the air and starts again from 0 on the ground; the longest stretch
        // is kept, so small hops do not hide the jump.
        flight = t.physics->airborne ? flight + t.dt : 0.0;
        longest_flight = std::max(longest_flight, flight);
        return t.events.touchdowns > touchdowns && longest_flight > 0.0;
    }));
    EXPECT_GT(longest_flight, 0.5);
    EXPECT_GT(b->position().x, TestGround::LANDING_X) << "cleared the gap";
    EXPECT_GT(b->events.max_touchdown_speed, 0.0);
    b->tick();
    // The boost must be almost fresh, with less than three ticks used up: 25 ms at 120 Hz, 50 ms
    // at 60 Hz.
    EXPECT_GT(b->physics->landing_boost(), VehiclePhysics::LANDING_BOOST_TIME - 3.0 * b->dt);
    b->run(1.0);
    EXPECT_EQ(b->crash_reason, "");
    EXPECT_FALSE(b->physics->airborne);
}

TEST_P(BikeBehaviourTest, LeaningBackInTheAirFlipsTheBikeBackward) {
    auto b = bike(_flat);
    // y grows downward, so the bike starts high above the ground, with enough room to still be in
    // the air when the flip is done.
    b->place(Transform2D::from(0.0, {0.0, -2500.0}));
    b->intent.lean = -1.0;
    double turned = 0.0;
    double previous = b->chassis->rotation();
    double fastest_spin = 0.0;
    const bool flipped = b->run_until(3.0, [&](const TestBike& t) {
        // Takes the short way round when the angle wraps: from -3.1 to 3.1 the plain difference is
        // 6.2, but this gives about -0.08. It holds as long as a tick turns the bike by less than
        // half a turn.
        turned += posmod(t.chassis->rotation() - previous + PI, TAU) - PI;
        previous = t.chassis->rotation();
        fastest_spin = std::max(fastest_spin, std::abs(t.chassis->angular_velocity));
        // Backward is the negative direction, so a full flip is -TAU.
        return turned <= -TAU;
    });
    EXPECT_TRUE(flipped) << "turned " << turned;
    // The air spin cap cuts the body back to 4.2 rad/s every tick; the wheels' orbit and the
    // rider's lean pull it up again to about 5 (measured 5.5 at 120 Hz, 4.9 at 60 Hz).
    EXPECT_LT(fastest_spin, 6.0);
    EXPECT_TRUE(b->physics->airborne);
    EXPECT_FALSE(b->any_grounded());
}

TEST_P(BikeBehaviourTest, DroppedUpsideDownTheRiderCrashes) {
    auto b = bike(_flat);
    b->place(Transform2D::from(PI, {0.0, -400.0}));
    b->run(2.0);
    EXPECT_EQ(b->crash_reason, "rider");
    // A crash before this would mean that being upside down alone counts, without the rider
    // touching the ground.
    EXPECT_GT(b->crash_time, 0.5) << "it fell first";
    EXPECT_LT(b->crash_time, 1.2);
}

TEST_P(BikeBehaviourTest, RidingTheCourseAllocatesNothing) {
    // Each ride starts a short way before one feature of the course, so that six seconds are
    // enough to reach it.
    const double starts[] = {TestGround::START_X, TestGround::BUMPS_X - 300.0, TestGround::MUD_X - 300.0,
                             TestGround::POOL_X - 400.0};
    // Throttle with the lean swinging and a dab of brake now and then.
    const auto rider = [](TestBike& t) {
        t.intent.lean = std::sin(t.time * 2.0);
        // Brakes for the last 0.3 s of every 3 s, while the throttle stays open.
        t.intent.brake = std::fmod(t.time, 3.0) > 2.7 ? 1.0 : 0.0;
    };
    int water_entries = 0;
    int touchdowns = 0;
    for (const double x : starts) {
        auto b = bike(_course);
        b->place_on_ground(x);
        b->tick();  // the scene tree builds its walk list once
        b->intent.throttle = 1.0;
        // Counting begins here, so building the bike and its first tick are left out.
        AllocationCounter allocations;
        b->run(6.0, rider);
        EXPECT_EQ(allocations.count(), 0u) << "from x = " << x;
        water_entries += b->events.water_entries;
        touchdowns += b->events.touchdowns;
    }
    // Shows that the rides really met water and landings; otherwise a count of 0 would say nothing
    // about the code behind them.
    EXPECT_GT(water_entries, 0) << "the ride went through the pool";
    EXPECT_GT(touchdowns, 0);
}

// The names end in 120Hz and 60Hz, which tells the rates apart in the results. GoogleTest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(TickRates, BikeBehaviourTest, testing::Values(120, 60),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

}  // namespace
}  // namespace zk::test

// The bike's effects: which emitters run for which state of the wheels and the bike, the bursts
// the bike's reports fire and how strong, blood and the stains a rider hit leaves, and frames
// that allocate nothing once running.
#include "vehicles/VehicleEffects.h"

#include "engine/core/AllocationCounter.h"
#include "engine/scene/Particles2D.h"
#include "support/TestMotorcycle.h"
#include "vehicles/Chassis.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/StainLayer.h"
#include "vehicles/WaterSurface.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// A pool that only records what the effects did to it.
class RecordingPool : public Node, public WaterSurface {
public:
    // Joining the group is how the pool makes itself known as water. Both ends of its range count
    // as inside.
    RecordingPool(double x0, double x1) : _x0(x0), _x1(x1) { add_to_group(GROUP); }
    bool contains_x(double x) const override { return _x0 <= x && x <= _x1; }
    void disturb(double x, double impulse) override { pushes.push_back({x, impulse}); }
    void add_ripple(double x, double strength) override { ripples.push_back({x, strength}); }

    std::vector<Vec2> pushes;   // (x, impulse)
    std::vector<Vec2> ripples;  // (x, strength)

private:
    double _x0, _x1;
};

class VehicleEffectsTest : public ::testing::Test {
protected:
    VehicleEffectsTest() : ground(test::TestGround::flat()), moto(ground) {
        // The pool spans far more than the bike ever covers, so the wheels' in_water flags alone
        // decide whether the bike is wading.
        pool = moto.tree.root()->make_child<RecordingPool>(-50000.0, 50000.0);
        effects = moto.tree.root()->make_child<VehicleEffects>();
        // The lambda reads blood_on each time it is called, so a test can switch blood on or off
        // after setup.
        effects->setup(*moto.bike, test::test_terrains(), false, [this] { return blood_on; });
        moto.run(0.5);  // settled on its wheels
    }

    Motorcycle& bike() { return *moto.bike; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) moto.tree.process_step(FRAME);
    }
    // The frame step alone, so that the bike keeps the state the test gives it.
    void set_motion(double speed, double wheel_spin_speed, bool grounded) {
        bike().chassis()->linear_velocity = {speed, 0.0};
        // The physics step doesn't run in frames(), so the forward speed has to be set along with
        // the chassis velocity, or the two would disagree.
        bike().physics()->forward_speed = speed;
        for (Wheel* w : {bike().rear_wheel(), bike().front_wheel()}) {
            // Turns a surface speed into spin. With wheel_spin_speed equal to speed the wheels
            // roll without slipping; any difference is a skid.
            w->angular_velocity = wheel_spin_speed / w->radius;
            w->grounded = grounded;
            w->in_water = false;
        }
    }
    void wade(double speed, double submerge) {
        // This has to come first, because set_motion clears in_water.
        set_motion(speed, speed, true);
        for (Wheel* w : {bike().rear_wheel(), bike().front_wheel()}) {
            w->in_water = true;
            w->submerge = submerge;
        }
    }

    test::TestGround ground;
    test::TestMotorcycle moto;
    RecordingPool* pool = nullptr;
    VehicleEffects* effects = nullptr;
    bool blood_on = true;
};

TEST_F(VehicleEffectsTest, DustNeedsAWheelOnTheGroundOfARidingBike) {
    struct Case {
        const char* what;
        bool crashed;
        bool grounded;
        double speed;
        double spin;  // the wheels' surface speed
        bool dust;
    };
    // Dust needs either speed or slip: 100 px/s raises none while rolling, but does with the
    // wheels' surface at 250. The crashed rows come last because the loop never recovers the bike.
    const Case cases[] = {
        {"riding fast", false, true, 200.0, 200.0, true},
        {"riding slowly", false, true, 100.0, 100.0, false},
        {"skidding slowly", false, true, 100.0, 250.0, true},
        {"riding fast in the air", false, false, 200.0, 200.0, false},
        {"crashed, wheel spinning in the air", true, false, 200.0, 900.0, false},
        {"crashed, sliding on the ground", true, true, 200.0, 900.0, false},
    };
    // Open throttle can raise dust at the rear wheel by itself, so it is closed here.
    bike().intent().throttle = 0.0;
    for (const Case& c : cases) {
        // The state check makes the bike crash only once, although two rows ask for it.
        if (c.crashed && bike().state() == Motorcycle::State::ACTIVE) bike()._crash("rider");
        set_motion(c.speed, c.spin, c.grounded);
        frames();
        EXPECT_EQ(effects->dust(0)->is_emitting(), c.dust) << c.what << " (rear)";
        EXPECT_EQ(effects->dust(1)->is_emitting(), c.dust) << c.what << " (front)";
    }
}

TEST_F(VehicleEffectsTest, TheRearWheelThrowsDustSpinningUpFromStandstill) {
    set_motion(0.0, 0.0, true);
    bike().intent().throttle = 1.0;
    frames();
    // Neither speed nor slip is there yet, so the throttle alone raises this dust, and only at the
    // driven wheel.
    EXPECT_TRUE(effects->dust(0)->is_emitting());
    EXPECT_FALSE(effects->dust(1)->is_emitting());
    EXPECT_TRUE(effects->clods()->is_emitting()) << "full throttle below 450 px/s digs";
}

TEST_F(VehicleEffectsTest, WadingMakesBubblesThenAPlumeAndSpraysEvenWhenCrashed) {
    struct Case {
        double speed;
        bool bubbles;
        bool plume;
        bool spray;
    };
    // The speeds bracket the limits: bubbles start between 39 and 41 px/s, spray between 41 and
    // 61, and the plume between 61 and 91.
    const Case cases[] = {{39.0, false, false, false}, {41.0, true, false, false}, {61.0, true, false, true},
                          {91.0, true, true, true}};
    for (const bool crashed : {false, true}) {
        if (crashed) bike()._crash("rider");
        for (const Case& c : cases) {
            // Pushes pile up over the frames, so they are cleared to count those of a single
            // frame.
            pool->pushes.clear();
            wade(c.speed, 0.5);
            frames();
            const std::string what = std::to_string(c.speed) + (crashed ? " px/s, crashed" : " px/s");
            EXPECT_EQ(effects->bubbles()->is_emitting(), c.bubbles) << what;
            EXPECT_EQ(effects->plume()->is_emitting(), c.plume) << what;
            // Spray has no emitter of its own: the wheel's dust emitter takes on this colour,
            // which is how the test recognises it.
            EXPECT_EQ(effects->dust(0)->settings().color == Color(0.85, 0.95, 1.0, 0.85), c.spray) << what;
            // Each wading wheel pushes the surface down under it and up ahead of it.
            ASSERT_EQ(pool->pushes.size(), c.bubbles ? 4u : 0u) << what;
            if (c.bubbles) {
                EXPECT_LT(pool->pushes[0].y, 0.0) << what;
                EXPECT_GT(pool->pushes[1].y, 0.0) << what;
                EXPECT_GT(pool->pushes[1].x, pool->pushes[0].x) << "ahead, the way the bike goes: " << what;
            }
        }
    }
}

TEST_F(VehicleEffectsTest, LandingsFireABurstByTheirStrength) {
    struct Case {
        double impact;
        bool burst;
        double strength;
    };
    // The strength is impact / 700, held between 0.4 and 1.4: 150 would give 0.21 and is raised to
    // 0.4, 980 gives exactly 1.4, and 2000 would give 2.86. The limit of 150 itself does fire.
    const Case cases[] = {{149.0, false, 0.0}, {150.0, true, 0.4}, {700.0, true, 1.0}, {980.0, true, 1.4},
                          {2000.0, true, 1.4}};
    for (const Case& c : cases) {
        // An impossible speed and a stopped emitter, so that values left from the row before can't
        // pass for this one's.
        effects->burst()->settings().speed_max = -1.0;
        effects->burst()->set_emitting(false);
        bike().touched_down.emit(c.impact);
        EXPECT_EQ(effects->burst()->is_emitting(), c.burst) << c.impact;
        if (c.burst) {
            EXPECT_NEAR(effects->burst()->settings().speed_max, VehicleEffects::BURST_SPEED * c.strength, 1e-9)
                << c.impact;
        }
    }
    for (Wheel* w : {bike().rear_wheel(), bike().front_wheel()}) w->grounded = false;
    effects->burst()->set_emitting(false);
    bike().touched_down.emit(900.0);
    EXPECT_FALSE(effects->burst()->is_emitting()) << "no wheel on the ground to raise it";
}

TEST_F(VehicleEffectsTest, EnteringWaterSplashesAndRingsThePool) {
    // Only the rear wheel is in the water, so one push and one ripple are expected.
    bike().rear_wheel()->in_water = true;
    bike().physics()->entered_water.emit(840.0);
    ASSERT_EQ(pool->pushes.size(), 1u);
    // 0.03 x 840 = 25.2 is held to 22, and the sign is negative because the splash presses the
    // surface down.
    EXPECT_DOUBLE_EQ(pool->pushes[0].y, -clampd(0.03 * 840.0, 2.0, 22.0));
    ASSERT_EQ(pool->ripples.size(), 1u);
    EXPECT_DOUBLE_EQ(pool->ripples[0].y, 1.68);
    EXPECT_TRUE(effects->burst()->is_emitting());
    EXPECT_DOUBLE_EQ(effects->burst()->settings().speed_max, VehicleEffects::BURST_SPEED * 2.0);
}

TEST_F(VehicleEffectsTest, ASpikeCrashSparksAndBleedsOnlyWithBloodOn) {
    for (const bool blood : {false, true}) {
        blood_on = blood;
        // Puts the bike back on its wheels and mends it, so that each pass crashes a riding bike.
        bike().recover(moto.ground_xform(0.0));
        bike().repair();
        // Stops whatever the emitter was doing, so that its state below comes from this crash.
        effects->blood()->set_emitting(false);
        bike()._crash(Motorcycle::SPIKES);
        EXPECT_TRUE(effects->burst()->is_emitting());
        EXPECT_TRUE(effects->sparks()->is_emitting());
        EXPECT_EQ(effects->blood()->is_emitting(), blood);
        EXPECT_DOUBLE_EQ(bike().condition().blood(), blood ? VehicleEffects::SPIKE_BLOOD : 0.0);
    }
}

TEST_F(VehicleEffectsTest, AHardRiderHitBleedsAndStainsTheGroundBelow) {
    bike()._crash("rider");
    RiderRagdoll* rider = bike().ragdoll();
    ASSERT_NE(rider, nullptr);
    const Vec2 at{300.0, ground.height_at(300.0) - 20.0};

    // One below the limit of 380: the hit raises a burst but draws no blood and leaves no stain.
    rider->impact.emit(at, 379.0);
    EXPECT_TRUE(effects->burst()->is_emitting());
    EXPECT_FALSE(effects->blood()->is_emitting());
    EXPECT_TRUE(effects->stains()->stains().empty());

    rider->impact.emit(at, 380.0);
    EXPECT_TRUE(effects->blood()->is_emitting());
    // The hit adds its strength over 2200, here about 0.173, to the blood on the bike's condition.
    EXPECT_NEAR(bike().condition().blood(), 380.0 / 2200.0, 1e-9);
    ASSERT_EQ(effects->stains()->stains().size(), 1u);
    const StainLayer::Stain& stain = effects->stains()->stains()[0];
    EXPECT_NEAR(stain.pos.x, 300.0, 1e-6);
    // The hit was 20 px above the ground; the stain is dropped onto the surface below it.
    EXPECT_NEAR(stain.pos.y, ground.height_at(300.0), 1e-3);
    // 45.6 is 0.12 x 380, so a harder hit leaves a larger stain.
    EXPECT_NEAR(stain.size, 45.6, 1e-9);
    EXPECT_NEAR(stain.angle, 0.0, 1e-6) << "lying along the flat ground";

    rider->impact.emit({300.0, ground.height_at(300.0) - 200.0}, 900.0);
    EXPECT_EQ(effects->stains()->stains().size(), 1u) << "no ground within 90 px below";

    // Repeats a strong hit at the place that stained before, so only the switch can be what stops
    // it. The old stain stays until it is cleared.
    blood_on = false;
    effects->blood()->set_emitting(false);
    rider->impact.emit(at, 900.0);
    EXPECT_FALSE(effects->blood()->is_emitting());
    EXPECT_EQ(effects->stains()->stains().size(), 1u);

    effects->clear_stains();
    EXPECT_TRUE(effects->stains()->stains().empty());
}

TEST(StainLayer, KeepsTheNewest36) {
    StainLayer layer;
    // Adds one stain more than fits, at x = 0, 10, 20 and so on. The one at 0 is pushed out, which
    // leaves the one at 10 in front.
    for (int i = 0; i < StainLayer::MAX_STAINS + 1; ++i) layer.add_stain({10.0 * i, 0.0}, {0.0, -1.0}, "blood", 30.0);
    ASSERT_EQ(layer.stains().size(), static_cast<std::size_t>(StainLayer::MAX_STAINS));
    EXPECT_DOUBLE_EQ(layer.stains().front().pos.x, 10.0) << "the first one went";
    for (const StainLayer::Stain& s : layer.stains()) {
        EXPECT_GE(s.variant, 0);
        EXPECT_LE(s.variant, 3);
    }
}

TEST_F(VehicleEffectsTest, PerformanceModeHalvesTheCountsButNotSparksOrBlood) {
    auto* low = moto.tree.root()->make_child<VehicleEffects>("LowEffects");
    // The third argument turns performance mode on. The fixture's own effects were set up with
    // false and give the normal count to compare with: 12 for dust, halved to 6.
    low->setup(bike(), test::test_terrains(), true);
    EXPECT_EQ(low->dust(0)->settings().amount, 6);
    EXPECT_EQ(low->burst()->settings().amount, 10);
    EXPECT_EQ(low->sparks()->settings().amount, 14);
    EXPECT_EQ(low->blood()->settings().amount, 18);
    EXPECT_EQ(effects->dust(0)->settings().amount, 12);
}

TEST_F(VehicleEffectsTest, RidingFramesAllocateNothing) {
    bike().intent().throttle = 1.0;
    // Buffers that grow on first use do so in this second. The counter is made only afterwards, so
    // it sees just the steady riding.
    moto.run(1.0);  // every emitter has grown its particles
    test::AllocationCounter allocations;
    moto.run(1.0);
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace zk

/*
 * Exercises VerletRig, the set of linked mass points that moves the chassis, the wheels and the
 * rider, without the physics step on top. The fixture sets up the bodies and hands them to the
 * rig; after that a test places the bike, applies forces, impulses or wheel torque, steps, and
 * reads the points or the bodies the rig has updated. Placing comes first, as it sets the pose and
 * clears motion. Lengths are in px with y pointing down, so heights are negative and the default
 * ground lies at 0.
 */
#include "vehicles/VerletRig.h"

#include "engine/math/MathUtil.h"
#include "vehicles/BikeGeometry.h"
#include "vehicles/Chassis.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

constexpr double TICK = 1.0 / 120.0;

// The rig with its bodies and nothing else: no physics step, no tree.
class VerletRigTest : public testing::Test {
protected:
    // The bodies get their sizes and masses before the rig is set up with them.
    VerletRigTest() : stats(VehicleStats::from_data(VehicleData{})) {
        chassis.setup(stats);
        for (Wheel* wheel : {&rear, &front}) {
            wheel->setup(stats.wheel_radius, stats.wheel_mass, stats.wheel_inertia());
        }
        rig.setup(stats, chassis, rear, front, intent);
    }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            rig.step(TICK);
        }
    }
    // Momentum of all points divided by the total mass, wheels included, so forces between the
    // points cancel out and only outside ones show.
    Vec2 group_velocity() const {
        Vec2 sum;
        for (int i = 0; i < VerletRig::COUNT; ++i) {
            sum += rig.point_velocity(i) * rig.point_mass(i);
        }
        return sum / rig.group_mass();
    }
    // Weightless and far above the ground until the forks have settled at full extension.
    void float_still() {
        // Gravity stays off after the call, so the steps that follow in a test are weightless too.
        rig.gravity_scale = 0.0;
        rig.place(Transform2D::from(0.0, {0.0, -1000.0}));
        step(600);
    }
    // Distance from the fork's anchor to its wheel, measured along the fork axis as turned with
    // the frame. It is 0 at the anchor, and a negative value means the wheel has gone past it.
    double extension(bool is_rear) const {
        const int wheel = is_rear ? VerletRig::REAR : VerletRig::FRONT;
        const int anchor = is_rear ? VerletRig::A : VerletRig::B;
        const Vec2 local_axis = is_rear ? BikeGeometry::rear_axis() : BikeGeometry::front_axis();
        const Vec2 axis = local_axis.rotated(rig.frame_rotation());
        return (rig.point(wheel) - rig.point(anchor)).dot(axis);
    }
    // Tilt of the torso from the frame's upright, positive leaning forward.
    double torso_tilt() const {
        // Turning back by the frame's rotation leaves the lean relative to the bike. Up is -y,
        // hence the -d.y: an upright torso gives 0, and the rest offset (6, -40) gives atan2(6,
        // 40) ≈ 0.149.
        const Vec2 d = (rig.point(VerletRig::SHO) - rig.point(VerletRig::ASS)).rotated(-rig.frame_rotation());
        return std::atan2(d.x, -d.y);
    }

    // The rig is declared after the bodies and the intent it works with, so it is built last and
    // destroyed first.
    VehicleStats stats;
    Chassis chassis;
    Wheel rear;
    Wheel front;
    VehicleIntent intent;
    VerletRig rig;
};

TEST_F(VerletRigTest, BodyMassesAddUpAndFramePairsHoldTheRestShape) {
    // The chassis mass of 10 is shared out among the body points; the two wheels of 1.5 come on
    // top and make 13.
    EXPECT_NEAR(rig.body_mass(), stats.chassis_mass, 1e-12);
    EXPECT_NEAR(rig.group_mass(), stats.chassis_mass + 2.0 * stats.wheel_mass, 1e-12);
    const Transform2D xf = Transform2D::from(0.7, {120.0, -300.0});
    rig.place(xf);
    for (int i = 0; i < VerletRig::COUNT; ++i) {
        EXPECT_NEAR(rig.point(i).distance_to(xf.xform(rig.local_point(i))), 0.0, 1e-9) << "point " << i;
    }
    EXPECT_NEAR(rig.frame_rotation(), 0.7, 1e-12);
    EXPECT_EQ(rig.local_point(VerletRig::SHO), rig.local_point(VerletRig::ASS) + Vec2(6.0, -40.0));
}

TEST_F(VerletRigTest, PlacingReportsABikeAtRest) {
    rig.place(Transform2D::from(0.0, {0.0, -500.0}));
    // Falling and a driven wheel give the bike motion, so that the second placing has something to
    // clear.
    step(30);
    rig.spin_wheel(true, 5000.0);
    step();
    rig.place(Transform2D::from(0.2, {50.0, -60.0}));
    EXPECT_EQ(chassis.linear_velocity, Vec2());
    EXPECT_DOUBLE_EQ(chassis.angular_velocity, 0.0);
    EXPECT_NEAR(chassis.rotation(), 0.2, 1e-12);
    EXPECT_EQ(chassis.position(), Vec2(50.0, -60.0));
    for (const Wheel* wheel : {&rear, &front}) {
        EXPECT_EQ(wheel->linear_velocity, Vec2());
        EXPECT_DOUBLE_EQ(wheel->angular_velocity, 0.0);
    }
    // Placing sets both forks partly pressed in, at 0.4 of their travel, rather than at full
    // extension.
    EXPECT_DOUBLE_EQ(rig.rear_compression(), 0.4);
    EXPECT_DOUBLE_EQ(rig.front_compression(), 0.4);
    EXPECT_DOUBLE_EQ(rig.rear_omega(), 0.0);
    EXPECT_DOUBLE_EQ(rig.rider_crouch(), 0.0);
}

TEST_F(VerletRigTest, WithoutAQueryTheBikeRestsOnFlatDirtAtZero) {
    rig.place(Transform2D::from(0.0, {0.0, -200.0}));
    // A wrong terrain on purpose: the default ground must overwrite it with dirt.
    rear.terrain_id = "ice";
    step(360);
    for (const Wheel* wheel : {&rear, &front}) {
        EXPECT_TRUE(wheel->grounded);
        EXPECT_EQ(wheel->terrain_id, "dirt");
        // The lowest point of the wheel, since y grows downward.
        EXPECT_NEAR(wheel->position().y + wheel->radius, 0.0, 0.1);
        EXPECT_LT(wheel->linear_velocity.length(), 0.5);
    }
    EXPECT_FALSE(chassis.body_contact);
    EXPECT_FALSE(chassis.rider_hit);
}

TEST_F(VerletRigTest, PushingUpByTheBikesWeightCancelsGravity) {
    for (const double gravity_scale : {1.0, 0.5}) {
        rig.gravity_scale = gravity_scale;
        rig.place(Transform2D::from(0.0, {0.0, -1000.0}));
        for (int i = 0; i < 120; ++i) {
            // Pushed again before every step because a push lasts for one step. If it stayed, the
            // second step would already carry twice the weight and the speed would not remain at
            // zero.
            rig.push_body({0.0, -VerletRig::GRAVITY * rig.group_mass() * gravity_scale});
            step();
        }
        EXPECT_NEAR(group_velocity().length(), 0.0, 1e-9) << "gravity scale " << gravity_scale;
    }
}

TEST_F(VerletRigTest, ImpulseChangesEveryPointsVelocityAtOnce) {
    rig.place(Transform2D::from(0.3, {0.0, -1000.0}));
    step(10);
    Vec2 before[VerletRig::COUNT];
    for (int i = 0; i < VerletRig::COUNT; ++i) {
        before[i] = rig.point_velocity(i);
    }
    const Vec2 impulse{260.0, -130.0};
    // No step follows before the check, so the velocities must change at once. Each point gains
    // 260 / 13 = 20 and -130 / 13 = -10 px/s; an equal change everywhere means the impulse adds no
    // spin.
    rig.impulse_body(impulse);
    for (int i = 0; i < VerletRig::COUNT; ++i) {
        const Vec2 change = rig.point_velocity(i) - before[i];
        EXPECT_NEAR(change.x, impulse.x / rig.group_mass(), 1e-9) << "point " << i;
        EXPECT_NEAR(change.y, impulse.y / rig.group_mass(), 1e-9) << "point " << i;
    }
}

TEST_F(VerletRigTest, LimitSpinCapsTheBodyAndLeavesTheWheels) {
    struct Case {
        double spin;
        double expected;
    };
    for (const Case c : {Case{6.0, 4.2}, Case{-6.0, -4.2}, Case{3.0, 3.0}}) {
        rig.place(Transform2D::from(0.0, {0.0, -1000.0}));
        rig.spin_about_rear(-c.spin);  // nose-up rate is minus the spin
        // Confirms the starting spin, so a value within the limit afterwards is the work of
        // limit_spin.
        EXPECT_NEAR(rig.body_omega(TICK), c.spin, 1e-9);
        const Vec2 rear_v = rig.point_velocity(VerletRig::REAR);
        const Vec2 front_v = rig.point_velocity(VerletRig::FRONT);
        rig.limit_spin(4.2);
        EXPECT_NEAR(rig.body_omega(TICK), c.expected, 1e-9) << "spin " << c.spin;
        // Compared exactly: the cap acts on the body points and must not touch the wheels.
        EXPECT_EQ(rig.point_velocity(VerletRig::REAR), rear_v);
        EXPECT_EQ(rig.point_velocity(VerletRig::FRONT), front_v);
    }
}

TEST_F(VerletRigTest, SpinAboutRearTurnsAllTenPointsAboutTheirMassCentre) {
    rig.place(Transform2D::from(0.0, {0.0, -1000.0}));
    rig.spin_about_rear(2.0);
    EXPECT_NEAR(rig.nose_up_rate(), 2.0, 1e-9);
    // Turning about the common mass centre adds no momentum, so the bike does not drift when it is
    // spun.
    EXPECT_NEAR(group_velocity().length(), 0.0, 1e-9) << "the mass centre of the ten points stays";
    EXPECT_GT(rig.point_velocity(VerletRig::REAR).length(), 1.0) << "the rear wheel is not the pivot";
}

TEST_F(VerletRigTest, AWheelPushedIntoTheGroundEndsOnItWithNoVelocityIntoIt) {
    // 10 px lower than a standing bike, so the wheels start inside the ground, and the impulse
    // then sends them down at 400 px/s.
    rig.place(Transform2D::from(0.0, {0.0, -BikeGeometry::ride_height(stats) + 10.0}));
    rig.impulse_body({0.0, 400.0 * rig.group_mass()});
    step();
    for (const Wheel* wheel : {&rear, &front}) {
        // A single step has to undo both the overlap and the downward speed.
        EXPECT_LE(wheel->position().y + wheel->radius, 1e-6);
        EXPECT_LE(wheel->linear_velocity.y, 1e-6);
        EXPECT_TRUE(wheel->grounded);
    }
}

TEST_F(VerletRigTest, AWheelUpTo15PxAboveTheGroundStillTouches) {
    struct Case {
        double gap;
        bool touching;
    };
    // The two gaps bracket the contact limit, which lies between 1.4 and 1.6 px.
    for (const Case c : {Case{1.4, true}, Case{1.6, false}}) {
        float_still();
        // Every point finds the ground c.gap px below where it was.
        rig.surface_query = [gap = c.gap](double, double from_y) {
            return SurfaceHit{from_y + gap, {0.0, -1.0}, "dirt"};
        };
        step();
        EXPECT_EQ(rear.grounded, c.touching) << "gap " << c.gap;
        EXPECT_EQ(front.grounded, c.touching) << "gap " << c.gap;
        EXPECT_NEAR(rear.contact_gap, c.gap, 0.005) << "the bike floats still";
        // Back to the default ground, so that the next float_still settles far above it and not
        // with this surface right underneath.
        rig.surface_query = nullptr;
    }
}

TEST_F(VerletRigTest, AWheelInTheAirKeepsItsSpinApartFromItsDamping) {
    rig.place(Transform2D::from(0.0, {0.0, -1000.0}));
    // Torque is spin × inertia / step length: 20 × 810 × 120 = 1,944,000.
    rig.spin_wheel(true, 20.0 * stats.wheel_inertia() / TICK);  // 20 rad/s within one step
    step();
    const double spin = rig.rear_omega();
    // The step that applies the torque also damps it, leaving 20 × (1 - 0.1 / 120) ≈ 19.98 rad/s.
    // Sixty more steps bring it to about 19.0.
    EXPECT_NEAR(spin, 20.0 * (1.0 - 0.1 * TICK), 1e-9);
    step(60);
    EXPECT_NEAR(rig.rear_omega(), spin * std::pow(1.0 - 0.1 * TICK, 60), 1e-9);
    EXPECT_DOUBLE_EQ(rig.front_omega(), 0.0);
    EXPECT_DOUBLE_EQ(rear.angular_velocity, rig.rear_omega());
}

TEST_F(VerletRigTest, AWheelSpinningFasterThanTheGroundDrivesForwardAndLiftsTheNose) {
    rig.place(Transform2D::from(0.0, {0.0, -BikeGeometry::ride_height(stats)}));
    // The bike has to settle first, because a wheel needs load on the ground to turn its spin into
    // drive.
    step(120);
    ASSERT_TRUE(rear.grounded);
    rig.spin_wheel(true, 20.0 * stats.wheel_inertia() / TICK);
    step();
    EXPECT_GT(chassis.linear_velocity.x, 4.0);
    EXPECT_LT(rig.rear_omega(), 19.0) << "the ground took spin off the wheel";
    EXPECT_LT(std::abs(rig.nose_up_rate()), 0.001) << "the traction pitch acts in the next step";
    step();
    EXPECT_GT(rig.nose_up_rate(), 0.05);
}

TEST_F(VerletRigTest, AWheelStaysBetweenItsAnchorAndFullTravel) {
    // Tilted nose down, so the wheels land one after the other and the forks are loaded unevenly.
    rig.place(Transform2D::from(0.4, {0.0, -700.0}));
    double lowest = 1e9;
    double highest = -1e9;
    for (int i = 0; i < 360; ++i) {
        step();
        for (const bool is_rear : {true, false}) {
            lowest = std::min(lowest, extension(is_rear));
            highest = std::max(highest, extension(is_rear));
        }
    }
    // Full travel is a hard limit and gets no more than rounding as tolerance.
    EXPECT_LE(highest, stats.susp_travel + 1e-9);
    // The contacts come after the axes in each pass, so a hard landing can leave a wheel a
    // fraction of a pixel past its anchor at the end of the step (0.42 px measured here).
    EXPECT_GE(lowest, -0.5);
    // Makes sure the landing was hard enough to put the lower limit to a real test.
    EXPECT_LT(lowest, 0.5 * stats.susp_travel) << "the drop compressed the forks";
}

TEST_F(VerletRigTest, TheTorsoLeansWithTheRiderAndTheArmsHoldItNearTheBar) {
    struct Case {
        double lean;
        double tilt;  // rad from the frame's upright
    };
    // Full lean moves the torso by 0.55 rad from its neutral 0.14, which gives 0.69 forward and
    // would give -0.41 backward.
    for (const Case c : {Case{0.0, 0.14}, Case{1.0, 0.69}}) {
        // Set on the fixture's own intent after setup; the rig reads it while stepping.
        intent.lean = c.lean;
        float_still();
        EXPECT_NEAR(torso_tilt(), c.tilt, 0.01) << "lean " << c.lean;
        EXPECT_LT(rig.point(VerletRig::SHO).distance_to(rig.point(VerletRig::HB)), 60.0);
    }
    // Leaning fully back aims the torso 0.41 rad back, which would take the shoulder beyond
    // arm's reach: the arms pull it in to 60 px from the bar.
    intent.lean = -1.0;
    float_still();
    // The torso does lean back, but stops short of its aim because the arms are at full reach.
    EXPECT_LT(torso_tilt(), 0.0);
    EXPECT_GT(torso_tilt(), -0.41);
    EXPECT_NEAR(rig.point(VerletRig::SHO).distance_to(rig.point(VerletRig::HB)), 60.0, 1.0);
}

}  // namespace
}  // namespace zk

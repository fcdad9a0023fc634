/*
 * Checks that a pin holds two discs together at a point, that its soft angle limit acts only
 * outside its range, and that the joint follows its bodies in and out of the tree. The fixture
 * builds the bodies first, then places the joint and hands it both of them. Most tests then set a
 * spin, step the world at a fixed tick and read the joint's relative angle or the bodies'
 * velocities. Gravity is off in the fixture, so motion comes from what a test sets, unless it
 * turns gravity on.
 */
#include "engine/physics/PinJoint2D.h"

#include "PhysicsTestScene.h"
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zk {
namespace {

using test::TICK;

// A heavy parent disc and a light child disc side by side, pinned at the child's centre so the
// child turns freely about the pin; no gravity unless a test asks.
class PinJoint2DTest : public ::testing::Test {
protected:
    // The centres are 31 = 20 + 11 px apart, so the discs just touch. Their mask holds only the
    // terrain layer, so they do not push on each other and the joint alone couples them.
    void SetUp() override {
        scene.world().set_gravity({0, 0});
        parent = scene.add_ball({0, 0}, 20.0);
        parent->set_mass(5.5);
        child = scene.add_ball({31, 0}, 11.0);
        child->set_mass(1.4);
        joint = scene.tree.root()->make_child<PinJoint2D>();
        joint->set_position({31, 0});
        ASSERT_TRUE(joint->set_bodies(parent, child));
    }
    // The child's inertia is 1.4·11²/2 ≈ 85: the thrown rider's head, limited as its neck is.
    static PinJoint2D::AngleLimit neck() {
        // The factor is 0.2125, so 90000 becomes 19125, 2600 becomes 552.5 and 400000 becomes
        // 85000. The angles of ±0.9 rad and the final 0.5 are not scaled.
        const double share = 85.0 / 400.0;
        return {-0.9, 0.9, 90000.0 * share, 2600.0 * share, 400000.0 * share, 0.5};
    }

    test::PhysicsTestScene scene;
    RigidBody2D* parent = nullptr;
    RigidBody2D* child = nullptr;
    PinJoint2D* joint = nullptr;
};

TEST_F(PinJoint2DTest, KeepsThePinnedPointsTogetherWhileTheBodiesTumble) {
    scene.world().set_gravity(PhysicsWorld2D::DEFAULT_GRAVITY);
    scene.add_ground(200.0);
    parent->set_linear_velocity({300, -200});
    parent->set_angular_velocity(6.0);
    double worst = 0.0;
    for (int i = 0; i < 360; ++i) {
        scene.tree.physics_step(TICK);
        ASSERT_TRUE(joint->is_made());
        // The parent starts unturned at the origin, so the pin is at {31, 0} in its own frame for
        // good. The child is pinned at its centre, so its global position is the other pinned
        // point however it spins.
        const Vec2 on_parent = parent->to_global({31, 0});
        worst = std::max(worst, on_parent.distance_to(child->global_position()));
    }
    EXPECT_LT(worst, 1.0) << "px apart at most";
}

TEST(PinJoint2D, TheSameThrowEndsTheSameEveryTime) {
    // Each call builds a whole new scene, so nothing carries over between the two throws.
    const auto throw_pair = [] {
        test::PhysicsTestScene scene;
        scene.add_ground(200.0);
        RigidBody2D* a = scene.add_ball({0, 0}, 20.0);
        RigidBody2D* b = scene.add_ball({31, 0}, 11.0);
        auto* joint = scene.tree.root()->make_child<PinJoint2D>();
        joint->set_position({31, 0});
        joint->set_bodies(a, b);
        joint->set_angle_limit({-0.5, 0.5, 5000.0, 100.0, 50000.0, 0.5});
        a->set_linear_velocity({600, -400});
        b->set_angular_velocity(-9.0);
        scene.run(2.0);
        return std::pair{a->global_transform(), b->global_transform()};
    };
    // The comparison is exact, with no tolerance: any difference in the order of bodies or steps
    // that changes even the last bit fails it.
    EXPECT_EQ(throw_pair(), throw_pair());
}

TEST_F(PinJoint2DTest, SoftLimitPullsTheRelativeRotationBackIntoItsRange) {
    ASSERT_TRUE(joint->set_angle_limit(neck()));
    child->set_angular_velocity(12.0);
    double furthest = 0.0;
    for (int i = 0; i < 240; ++i) {
        scene.tree.physics_step(TICK);
        // Only the upper side is tracked, because the spin of +12 rad/s drives the angle toward
        // the upper end first.
        furthest = std::max(furthest, joint->relative_angle());
    }
    EXPECT_GT(furthest, 0.9) << "it does go past, the limit is soft";
    EXPECT_LT(furthest, 1.6);
    EXPECT_LE(joint->relative_angle(), 0.9 + 0.02);
    EXPECT_GE(joint->relative_angle(), -0.9 - 0.02);

    joint->clear_angle_limit();
    child->set_angular_velocity(12.0);
    // At 12 rad/s a free child turns roughly 3.6 rad in 0.3 s, far beyond what the limit allowed
    // above.
    scene.run(0.3);
    EXPECT_GT(std::abs(joint->relative_angle()), 1.5) << "free again";
}

TEST_F(PinJoint2DTest, InsideTheRangeAndOnItsEndsNoTorqueActs) {
    PinJoint2D::AngleLimit limit = neck();
    limit.lower = 0.0;  // the bodies start exactly on the lower end
    ASSERT_TRUE(joint->set_angle_limit(limit));
    child->set_angular_velocity(1.0);  // turning into the range
    scene.tree.physics_step(TICK);
    EXPECT_NEAR(child->angular_velocity(), 1.0, 1e-6);
    EXPECT_NEAR(parent->angular_velocity(), 0.0, 1e-6);

    // The tick before left the angle near 1/120 ≈ 0.008 rad, and one tick at -30 rad/s turns it by
    // -0.25, so the child is below the lower end almost at once.
    child->set_angular_velocity(-30.0);
    scene.run(0.05);  // out below the range, pushed back, the parent a half share the other way
    EXPECT_GT(child->angular_velocity(), -30.0);
    EXPECT_LT(parent->angular_velocity(), 0.0);
}

TEST_F(PinJoint2DTest, IsUnmadeWhenABodyLeavesAndMadeAgainWhenItReturns) {
    scene.tree.physics_step(TICK);
    ASSERT_TRUE(joint->is_made());
    // The returned pointer keeps the child alive outside the tree, so the joint can keep its
    // reference and be made again by the first step after the return.
    std::unique_ptr<Node> taken = scene.tree.root()->remove_child(child);
    EXPECT_FALSE(joint->is_made());
    scene.tree.physics_step(TICK);
    scene.tree.root()->add_child(std::move(taken));
    scene.tree.physics_step(TICK);
    EXPECT_TRUE(joint->is_made());

    // The returned owner is dropped here, which destroys the child. The fixture's pointer dangles
    // from now on and must not be used.
    scene.tree.root()->remove_child(child);  // and freed: the joint forgets it
    EXPECT_EQ(joint->body_b(), nullptr);
    scene.tree.physics_step(TICK);
    EXPECT_FALSE(joint->is_made());
}

TEST_F(PinJoint2DTest, RejectsBadBodiesAndLimits) {
    EXPECT_FALSE(joint->set_bodies(parent, parent));
    EXPECT_FALSE(joint->set_bodies(nullptr, child));
    // Each bad limit starts from the valid one and breaks a single property, so the refusal can
    // only come from that property.
    PinJoint2D::AngleLimit upside_down = neck();
    upside_down.lower = 1.0;
    upside_down.upper = -1.0;
    EXPECT_FALSE(joint->set_angle_limit(upside_down));
    PinJoint2D::AngleLimit negative = neck();
    negative.stiffness = -1.0;
    EXPECT_FALSE(joint->set_angle_limit(negative));
    // A refused limit is not stored, not even in part.
    EXPECT_FALSE(joint->angle_limit().has_value());
}

}  // namespace
}  // namespace zk

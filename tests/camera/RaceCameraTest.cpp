/*
 * Steps a RaceCamera by hand, 60 ticks a second, behind a plain node, and checks where it settles,
 * how far it looks ahead, how it shakes and when it holds still. The tree owns both nodes, and the
 * camera reads the speed through a callback on the fixture's velocity. A test therefore steers by
 * assigning velocity and calling run().
 */
#include "camera/RaceCamera.h"

#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

constexpr double DT = 1.0 / 60.0;

struct CameraFixture : ::testing::Test {
    SceneTree tree;
    Node2D* bike = nullptr;
    RaceCamera* camera = nullptr;
    Vec2 velocity;

    void SetUp() override {
        bike = tree.root()->make_child<Node2D>("Chassis");
        camera = tree.root()->make_child<RaceCamera>();
        camera->set_target(bike, [this] { return velocity; });
        camera->snap_to_target();
    }
    // Rides the bike at the current velocity for the given seconds.
    void run(double seconds) {
        // The cast drops a part of a tick: run(0.22) makes 13 ticks, not 13.2.
        for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
            // The bike moves first, so the camera follows this tick's position and not the last
            // one.
            bike->set_position(bike->position() + velocity * DT);
            camera->follow(DT);
        }
    }
};

TEST_F(CameraFixture, SettlesAboveTheBikeAtRestAndZoomsOutWithSpeed) {
    run(5.0);
    EXPECT_NEAR(camera->global_position().x, 0.0, 1e-6);
    EXPECT_NEAR(camera->global_position().y, -60.0, 1e-6);
    EXPECT_NEAR(camera->current_zoom(), 0.95, 1e-9);
    velocity = {1500.0, 0.0};
    run(8.0);
    EXPECT_NEAR(camera->current_zoom(), 0.74, 1e-4);
    EXPECT_NEAR(camera->look_ahead().x, 340.0, 1e-3);
}

TEST_F(CameraFixture, FallingLookAheadIsCappedAt140) {
    velocity = {0.0, 2000.0};
    run(10.0);
    EXPECT_NEAR(camera->look_ahead().y, 140.0, 1e-3);
}

TEST_F(CameraFixture, ViewStopsAtTheFinishWhileTheBikeRidesOn) {
    camera->max_x = 500.0;
    velocity = {800.0, 0.0};
    run(4.0);
    // 800 px/s for 4 s is about 3200 px, far past the limit that holds the view at 500.
    EXPECT_GT(bike->position().x, 3000.0);
    EXPECT_NEAR(camera->global_position().x, 500.0, 1e-3);
}

TEST_F(CameraFixture, TraumaCapsAtOneAndFadesInFourTenths) {
    camera->add_trauma(0.7);
    camera->add_trauma(0.6);
    EXPECT_EQ(camera->shake(), 1.0);
    run(0.2);
    EXPECT_GT(camera->shake(), 0.0);
    EXPECT_GT(camera->offset().length(), 0.0);
    // 12 ticks before and 13 now make 25; at 2.5 a second that takes off 1.04, just enough to use
    // up the full 1.0.
    run(0.22);
    EXPECT_EQ(camera->shake(), 0.0);
    camera->follow(DT);
    EXPECT_EQ(camera->offset(), Vec2{});
}

TEST_F(CameraFixture, FrozenViewStaysAndARestartSnapsWithoutASweep) {
    velocity = {800.0, 0.0};
    run(2.0);
    camera->add_trauma(0.5);
    camera->follow(DT);
    camera->freeze_view();
    EXPECT_EQ(camera->offset(), Vec2{});
    const Vec2 frozen_at = camera->global_position();
    run(1.0);
    EXPECT_EQ(camera->global_position(), frozen_at);
    EXPECT_EQ(camera->shake(), 0.5 - 2.5 * DT);  // no decay while frozen

    bike->set_position({0.0, 0.0});  // respawn at the start
    velocity = {};
    // The snap has to lift the freeze as well as skip the easing, or the next race would start
    // with a still camera.
    camera->snap_to_target();
    EXPECT_FALSE(camera->is_frozen());
    EXPECT_EQ(camera->global_position(), (Vec2{0.0, -60.0}));
}

TEST_F(CameraFixture, DrawnPositionComesFromTheRenderSourceWhenItHasOne) {
    bool valid = true;
    // The callback holds valid by reference, so clearing it below makes the same source answer
    // with nothing, and the camera falls back to the bike at 0, 0.
    camera->set_render_source([&]() -> std::optional<Vec2> {
        if (!valid) return std::nullopt;
        return Vec2{100.0, 0.0};
    });
    camera->snap_to_target();
    EXPECT_EQ(camera->global_position(), (Vec2{100.0, -60.0}));
    valid = false;
    camera->snap_to_target();
    EXPECT_EQ(camera->global_position(), (Vec2{0.0, -60.0}));
}

}  // namespace
}  // namespace zk

/*
 * Moves the shared visible rectangle past a notifier and checks which signals each frame emits.
 * The fixture's handlers append to one log, and a frame empties that log before stepping the tree,
 * so each result covers a single step. The order matters: set the rectangle or transform first,
 * then run a frame to see its effect.
 */
#include "engine/physics/OnScreenNotifier2D.h"

#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

class OnScreenNotifier2DTest : public ::testing::Test {
protected:
    // The rectangle is static and outlives any one tree, so it is cleared on both sides of each
    // test to keep one test's screen out of the next.
    void SetUp() override { OnScreenNotifier2D::clear_visible_world_rect(); }
    void TearDown() override { OnScreenNotifier2D::clear_visible_world_rect(); }

    OnScreenNotifier2D* add(Vec2 at) {
        auto* notifier = tree.root()->make_child<OnScreenNotifier2D>("coin", Rect2{-30, -30, 60, 60});
        notifier->set_position(at);
        notifier->screen_entered.connect([this] { log.emplace_back("entered"); });
        notifier->screen_exited.connect([this] { log.emplace_back("exited"); });
        return notifier;
    }
    std::vector<std::string> frame() {
        log.clear();
        tree.process_step(1.0 / 60.0);
        return log;
    }

    using Log = std::vector<std::string>;
    SceneTree tree;
    Log log;
};

TEST_F(OnScreenNotifier2DTest, ReportsComingOnAndGoingOffTheVisibleRectangle) {
    OnScreenNotifier2D* coin = add({1500, 300});
    EXPECT_EQ(frame(), Log{}) << "no screen yet: nothing is on it";
    EXPECT_FALSE(coin->is_on_screen());

    OnScreenNotifier2D::set_visible_world_rect({0, 0, 1280, 720});
    EXPECT_EQ(frame(), Log{}) << "its rectangle starts 190 px right of the screen";
    OnScreenNotifier2D::set_visible_world_rect({200, 0, 1280, 720});
    EXPECT_EQ(frame(), Log{"entered"}) << "from x = 1470 it reaches into the screen";
    EXPECT_TRUE(coin->is_on_screen());
    EXPECT_EQ(frame(), Log{});
    // The right edge is 1500 + 30 = 1530, so the two rectangles share only an edge, which does not
    // count as overlap.
    OnScreenNotifier2D::set_visible_world_rect({1530, 0, 1280, 720});
    EXPECT_EQ(frame(), Log{"exited"}) << "only touching the screen's left edge";

    // Turned by 0.5 rad, the half width of the bounds grows to 30·(cos 0.5 + sin 0.5) ≈ 40.7, so
    // they reach x ≈ 1540.7, past 1530.
    coin->set_rotation(0.5);  // its turned rectangle's bounds reach further
    EXPECT_EQ(frame(), Log{"entered"});
}

TEST_F(OnScreenNotifier2DTest, LeavingTheTreeResetsItQuietly) {
    OnScreenNotifier2D::set_visible_world_rect({0, 0, 1280, 720});
    OnScreenNotifier2D* coin = add({100, 100});
    EXPECT_EQ(frame(), Log{"entered"});
    std::unique_ptr<Node> taken = tree.root()->remove_child(coin);
    EXPECT_FALSE(coin->is_on_screen());
    tree.root()->add_child(std::move(taken));
    EXPECT_EQ(frame(), Log{"entered"});
}

}  // namespace
}  // namespace zk

// The water pool: its columns and their bounds, the pushes and rings it takes, the fixed 60 Hz
// stepping with its catch-up limit, and processing only while on screen.
#include "tracks/WaterPool.h"

#include "engine/core/SceneTree.h"
#include "engine/physics/OnScreenNotifier2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zk {
namespace {

// A dip 40 px deep from x0 to x1 under a flat line at y = 0.
std::vector<Vec2> dip(double x0, double x1) {
    // Each bank takes 40 px, so the floor is flat only in pools longer than 80 px.
    return {{x0 - 400.0, 0.0}, {x0, 0.0}, {x0 + 40.0, 40.0}, {x1 - 40.0, 40.0}, {x1, 0.0}, {x1 + 400.0, 0.0}};
}

class WaterPoolTest : public ::testing::Test {
protected:
    // The visible rectangle is static and outlives a test, so it is cleared here lest the next
    // pool start on screen.
    ~WaterPoolTest() override { OnScreenNotifier2D::clear_visible_world_rect(); }

    WaterPool* pool(double x0, double x1) {
        auto* p = tree.root()->make_child<WaterPool>();
        p->build(x0, x1, 0.0, dip(x0, x1), Color{0.38, 0.55, 0.62, 0.72});
        return p;
    }

    SceneTree tree;
};

TEST_F(WaterPoolTest, HasAColumnEveryTenPxPlusOneAndJoinsTheGroup) {
    struct Case {
        double length;
        std::size_t columns;
    };
    // The count is the whole tens of px in the length plus two: 760 gives 76 + 2 = 78, 5 gives 0 +
    // 2 = 2, and 10 gives 1 + 2 = 3. Even an empty length keeps its two end columns.
    for (const Case c : {Case{760.0, 78}, Case{5.0, 2}, Case{10.0, 3}, Case{0.0, 2}}) {
        const WaterPool* p = pool(1000.0, 1000.0 + c.length);
        EXPECT_EQ(p->heights().size(), c.columns) << c.length;
        EXPECT_EQ(p->velocities().size(), c.columns) << c.length;
        EXPECT_TRUE(p->is_in_group(WaterSurface::GROUP));
        EXPECT_TRUE(p->contains_x(1000.0) && p->contains_x(1000.0 + c.length) && !p->contains_x(999.0));
    }
}

TEST_F(WaterPoolTest, APushPastEitherEndLandsOnTheInnermostColumn) {
    WaterPool* p = pool(1000.0, 1100.0);  // 12 columns
    p->disturb(500.0, -4.0);
    // The push is clamped to column 1, which takes it whole, while the next column inward takes
    // half. Column 0 is an end and stays still.
    EXPECT_FLOAT_EQ(p->velocities()[1], -4.0F);
    EXPECT_FLOAT_EQ(p->velocities()[2], -2.0F);
    p->disturb(5000.0, 6.0);
    // With 12 columns the last is 11, so the innermost one at this side is 10.
    EXPECT_FLOAT_EQ(p->velocities()[10], 6.0F);
    EXPECT_FLOAT_EQ(p->velocities()[9], 3.0F);
    // Processing is turned on by hand because no visible rectangle is set to do it.
    p->set_process_enabled(true);
    for (int i = 0; i < 30; ++i) tree.process_step(WaterPool::STEP);
    EXPECT_FLOAT_EQ(p->heights().front(), 0.0F);
    EXPECT_FLOAT_EQ(p->heights().back(), 0.0F);
    EXPECT_NE(p->heights()[1], 0.0F);
}

TEST_F(WaterPoolTest, APoolTooNarrowForAnInnerColumnIgnoresPushes) {
    // 5 px gives two columns, and both are ends.
    WaterPool* p = pool(1000.0, 1005.0);
    p->disturb(1002.0, -20.0);
    for (const float v : p->velocities()) EXPECT_FLOAT_EQ(v, 0.0F);
}

TEST_F(WaterPoolTest, AStrongPushMovesNoColumnMoreThan16Px) {
    WaterPool* p = pool(1000.0, 1400.0);
    p->set_process_enabled(true);
    for (int i = 0; i < 240; ++i) {
        // The push changes sign every 20 steps, so the limit is tested both above and below the
        // rest level.
        p->disturb(1200.0, i % 40 < 20 ? -50.0 : 50.0);
        tree.process_step(WaterPool::STEP);
        for (const float h : p->heights()) ASSERT_LE(std::abs(h), WaterPool::MAX_HEIGHT) << "step " << i;
    }
}

TEST_F(WaterPoolTest, AStallIsMadeUpFourStepsAFrame) {
    WaterPool* stalled = pool(1000.0, 1400.0);
    // Both pools are 400 px long and are pushed 200 px from their left end, so equal step counts
    // must give equal heights. Only one is enabled at a time, which lets the shared tree step them
    // separately.
    WaterPool* steady = pool(3000.0, 3400.0);
    for (WaterPool* p : {stalled, steady}) p->disturb(p->x0() + 200.0, -8.0);
    // One frame of a second runs 4 steps; its backlog runs 4 more with each later frame.
    stalled->set_process_enabled(true);
    // A second is worth 60 steps, but only 4 run in this frame.
    tree.process_step(1.0);
    stalled->set_process_enabled(false);
    steady->set_process_enabled(true);
    for (int i = 0; i < 4; ++i) tree.process_step(WaterPool::STEP);
    EXPECT_EQ(stalled->heights(), steady->heights());
    stalled->set_process_enabled(true);
    steady->set_process_enabled(false);
    // A delta of 0 adds no time, so the 4 steps that run here come from the backlog: stalled has
    // now done 8 and steady 4.
    tree.process_step(0.0);
    EXPECT_NE(stalled->heights(), steady->heights());
    stalled->set_process_enabled(false);
    steady->set_process_enabled(true);
    for (int i = 0; i < 4; ++i) tree.process_step(WaterPool::STEP);
    // Steady has caught up at 8 steps.
    EXPECT_EQ(stalled->heights(), steady->heights());
}

TEST_F(WaterPoolTest, ANinthRippleDropsTheOldestAndRipplesFadeAfter1Point4s) {
    WaterPool* p = pool(1000.0, 1400.0);
    // The ripples start at 1001 to 1009; the ninth pushes out the one at 1001, which leaves 1002
    // in front.
    for (int i = 1; i <= 9; ++i) p->add_ripple(1000.0 + i, 9.0);
    ASSERT_EQ(p->ripples().size(), 8u);
    EXPECT_DOUBLE_EQ(p->ripples().front().x, 1002.0);
    EXPECT_DOUBLE_EQ(p->ripples().front().s, 2.0) << "strength clamped";
    p->set_process_enabled(true);
    tree.process_step(1.0);
    p->add_ripple(1200.0, 0.1);
    // The old ripples are now 1.5 s old and gone, the new one 0.5 s. Ripples age by the whole
    // frame time, not by the 4 steps a frame is limited to. The strength of 0.1 was raised to the
    // lower limit, 0.3.
    tree.process_step(0.5);
    ASSERT_EQ(p->ripples().size(), 1u);
    EXPECT_DOUBLE_EQ(p->ripples().front().s, 0.3);
}

TEST_F(WaterPoolTest, AnimatesOnlyWhileOnScreen) {
    WaterPool* p = pool(1000.0, 1400.0);
    EXPECT_FALSE(p->is_process_enabled());
    tree.process_step(0.1);
    EXPECT_DOUBLE_EQ(p->time(), 0.0);
    // The view covers x from 900 to 2180, and so the whole pool.
    OnScreenNotifier2D::set_visible_world_rect(Rect2(900.0, -300.0, 1280.0, 720.0));
    tree.process_step(0.1);  // the watcher sees it and turns processing on
    tree.process_step(0.1);
    EXPECT_TRUE(p->is_process_enabled());
    EXPECT_GT(p->time(), 0.0);
    OnScreenNotifier2D::set_visible_world_rect(Rect2(9000.0, -300.0, 1280.0, 720.0));
    tree.process_step(0.1);
    EXPECT_FALSE(p->is_process_enabled());
}

}  // namespace
}  // namespace zk

/*
 * Steps a SceneTree by hand-picked deltas and checks the values its tweens write, the order of
 * their steps and the moment they stop. A test queues tweeners on a tween, calls process_step and
 * then reads the target, which the tween reaches through a raw pointer or a setter callable.
 * Deltas that are binary fractions, such as 0.25, allow exact comparison of values in between.
 * With deltas such as 0.1, the checks use a tolerance, a peak or the end value, which has to match
 * exactly.
 */
#include "engine/core/Tween.h"

#include "engine/core/NodeRef.h"
#include "engine/core/SceneTree.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Makes separate steps instead of one long delta, so a tween that ends early also meets later
    // steps, where an unwanted write would show.
    void frames(int count, double delta) {
        for (int i = 0; i < count; ++i) {
            tree.process_step(delta);
        }
    }

    // Google Test builds a fresh fixture for each test, so no tween carries over. The tree
    // outlives the locals of a test body or loop pass, so a tween on such a local has to be
    // finished before the local goes.
    SceneTree tree;
};

TEST_F(TweenTest, LinearPassesThroughMidpointsAndEndsExactlyOnce) {
    // Starts outside the 0 to 10 range, so an untouched target can't pass for a tweened one.
    double value = -1.0;
    const auto tween = tree.create_tween();
    tween->tween_property(&value, 0.0, 10.0, 1.0);
    int finished = 0;
    // Counts rather than sets a flag, so a second emission would show as 2.
    tween->finished.connect([&] { ++finished; });

    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        tree.process_step(0.25);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<double>{2.5, 5.0, 7.5, 10.0}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_running());
    // Overwrites the target after the end; a late write of 10.0 would replace the 3.0.
    value = 3.0;
    frames(2, 0.25);
    EXPECT_EQ(value, 3.0) << "a finished tween leaves its target alone";
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, EveryEaseStartsRightAndEndsExactlyOnTo) {
    struct Case {
        Ease ease;
        const char* name;
        int vs_linear;  // sign of (eased - linear) a third of the way in
    };
    // The sample lies before the midpoint, where EASE_IN_OUT is still behind the straight line,
    // hence -1.
    const Case cases[] = {
        {Ease::LINEAR, "LINEAR", 0},
        {Ease::EASE_OUT, "EASE_OUT", 1},
        {Ease::BACK_OUT, "BACK_OUT", 1},
        {Ease::EASE_IN_OUT, "EASE_IN_OUT", -1},
    };
    // Values and steps that do not add up exactly in binary.
    constexpr double FROM = -0.9;
    constexpr double TO = 0.7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 0.0;
        tree.create_tween()->tween_property(&value, FROM, TO, 0.3, c.ease);
        tree.process_step(0.1);
        const double linear = FROM + (TO - FROM) / 3.0;
        // The 1e-9 band keeps rounding noise from giving LINEAR a sign. The line itself is at
        // about -0.367 here: -0.9 + 1.6 / 3.
        const int sign = value > linear + 1e-9 ? 1 : (value < linear - 1e-9 ? -1 : 0);
        EXPECT_EQ(sign, c.vs_linear) << "value " << value << " against linear " << linear;
        // Three steps of 0.1 sum to slightly more than 0.3 in doubles, so the tween is done before
        // value goes out of scope. The exact check matters because -0.9 + (0.7 + 0.9) rounds to
        // just above 0.7, so plain interpolation would miss TO.
        frames(2, 0.1);
        EXPECT_EQ(value, TO) << "must land exactly on to";
    }
}

TEST_F(TweenTest, BackOutOvershootsThenSettlesOnTo) {
    double value = 0.0;
    tree.create_tween()->tween_property(&value, 0.0, 1.0, 1.0, Ease::BACK_OUT);
    double peak = 0.0;
    for (int i = 0; i < 20; ++i) {
        tree.process_step(0.05);
        // The maximum is tracked at each step because the final value alone says nothing about the
        // overshoot.
        peak = std::max(peak, value);
    }
    EXPECT_GT(peak, 1.05) << "BACK_OUT goes past the end before coming back";
    EXPECT_EQ(value, 1.0);
}

TEST_F(TweenTest, StepsRunInSequenceAndCarryLeftoverTime) {
    double a = -1.0;
    double b = -1.0;
    const auto tween = tree.create_tween();
    tween->tween_property(&a, 0.0, 1.0, 0.5).tween_property(&b, 0.0, 1.0, 0.5);
    tree.process_step(0.25);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, -1.0) << "b waits for a";
    // The first 0.25 of this step completes a; the remaining 0.25 is half of b's 0.5 duration, so
    // b reads 0.5.
    tree.process_step(0.5);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.5) << "the quarter second past a's end goes to b";
    tree.process_step(0.25);
    EXPECT_EQ(b, 1.0);
    EXPECT_FALSE(tween->is_running());
}

TEST_F(TweenTest, ParallelTweenersRunTogether) {
    double a = -1.0;
    double b = -1.0;
    double c = -1.0;
    // parallel() joins only the next tweener; c runs after the a+b step.
    tree.create_tween()
        ->tween_property(&a, 0.0, 1.0, 0.5)
        .parallel()
        .tween_property(&b, 0.0, 1.0, 1.0)
        .tween_property(&c, 0.0, 1.0, 0.5);
    tree.process_step(0.25);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0.25);
    EXPECT_EQ(c, -1.0);
    // Brings the total to 1.0, where b ends with no time left over. c still reads 0.0 rather than
    // -1.0, so its step has begun and written its start value.
    frames(3, 0.25);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, 0.0) << "the step ends with its longest tweener";

    double x = -1.0;
    double y = -1.0;
    double z = -1.0;
    // With set_parallel(true) the tweeners that follow share one step, without a parallel() call
    // between them.
    tree.create_tween()
        ->set_parallel(true)
        .tween_property(&x, 0.0, 1.0, 0.5)
        .tween_property(&y, 0.0, 1.0, 0.5)
        .tween_property(&z, 0.0, 1.0, 0.5);
    tree.process_step(0.25);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(z, 0.5);
}

TEST_F(TweenTest, IntervalDelaysAndCallbackRunsOnceInItsPlace) {
    // Logs calls in order: 'x' for the callback, 'v' for each write by the setter.
    std::string calls;
    double value = -1.0;
    const auto tween = tree.create_tween();
    tween->tween_interval(0.5)
        .tween_callback([&] { calls += 'x'; })
        .tween_property(
            [&](double v) {
                value = v;
                calls += 'v';
            },
            0.0, 1.0, 0.5);
    tree.process_step(0.25);
    EXPECT_EQ(calls, "");
    // Total time is 0.75: the interval takes 0.5, the callback takes none, and the last 0.25
    // brings the property halfway.
    tree.process_step(0.5);
    EXPECT_EQ(calls, "xv") << "callback after the delay, then the property with the carried time";
    EXPECT_EQ(value, 0.5);
    // The first of these frames completes the property and adds the last 'v'; the other two must
    // add nothing.
    frames(3, 0.25);
    EXPECT_EQ(calls, "xvv");
    EXPECT_EQ(value, 1.0);
}

TEST_F(TweenTest, KillStopsWithoutFinished) {
    double value = 0.0;
    const auto tween = tree.create_tween();
    tween->tween_property(&value, 0.0, 1.0, 1.0);
    bool finished = false;
    tween->finished.connect([&] { finished = true; });
    tree.process_step(0.25);
    tween->kill();
    // Four more frames would carry a live tween past its 1.0 duration, so an unchanged 0.25 shows
    // that kill took effect.
    frames(4, 0.25);
    EXPECT_EQ(value, 0.25);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(tween->is_running());
}

TEST_F(TweenTest, PauseStopsTweensUnlessAlwaysOrBoundToAnAlwaysNode) {
    struct Case {
        const char* name;
        bool bound;
        ProcessMode node_mode;
        bool process_always;
        bool runs_while_paused;
    };
    const Case cases[] = {
        {"unbound", false, ProcessMode::INHERIT, false, false},
        {"unbound, process always", false, ProcessMode::INHERIT, true, true},
        {"bound to pausable node", true, ProcessMode::PAUSABLE, false, false},
        {"bound to always node", true, ProcessMode::ALWAYS, false, true},
        {"bound to pausable node, process always", true, ProcessMode::PAUSABLE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pausing is state of the whole tree, so each case gets its own.
        SceneTree paused_tree;
        Node* node = paused_tree.root()->make_child<Node>("node");
        node->set_process_mode(c.node_mode);
        double value = 0.0;
        // A null node makes an unbound tween; the node exists in those rows too but isn't passed.
        paused_tree.create_tween(c.bound ? node : nullptr)
            ->set_process_always(c.process_always)
            .tween_property(&value, 0.0, 1.0, 1.0);
        paused_tree.set_paused(true);
        paused_tree.process_step(0.5);
        EXPECT_EQ(value, c.runs_while_paused ? 0.5 : 0.0);
        paused_tree.set_paused(false);
        paused_tree.process_step(0.25);
        // Paused time isn't made up later: a tween that was held reads 0.25, one that ran reads
        // 0.5 + 0.25.
        EXPECT_EQ(value, c.runs_while_paused ? 0.75 : 0.25) << "every tween runs once unpaused";
    }
}

TEST_F(TweenTest, BoundTweenDiesWithItsNode) {
    Node* node = tree.root()->make_child<Node>("node");
    double value = 0.0;
    const auto tween = tree.create_tween(node);
    tween->tween_property(&value, 0.0, 1.0, 1.0);
    tree.process_step(0.25);
    // The deletion is deferred. The next step still advances the tween from 0.25 to 0.5, and it
    // has stopped by the time that step returns.
    node->queue_free();
    tree.process_step(0.25);
    EXPECT_FALSE(tween->is_running());
    frames(4, 0.25);
    EXPECT_EQ(value, 0.5) << "no writes after the node is gone";
}

TEST_F(TweenTest, IgnoreTimeScaleFollowsRealTime) {
    double scaled = 0.0;
    double real = 0.0;
    tree.create_tween()->tween_property(&scaled, 0.0, 1.0, 1.0);
    tree.create_tween()->set_ignore_time_scale(true).tween_property(&real, 0.0, 1.0, 1.0);
    // The first argument is the scaled delta, the second the real one, as at half speed. The two
    // tweens differ just in which of them they follow.
    tree.process_step(0.125, 0.25);
    EXPECT_EQ(scaled, 0.125);
    EXPECT_EQ(real, 0.25);
}

TEST_F(TweenTest, TweensAnyValueTypeWithPlusAndScalarTimes) {
    Vec2 position;
    Color color(0.0, 0.0, 0.0, 0.0);
    float alpha = 0.0f;
    tree.create_tween()
        ->set_parallel(true)
        .tween_property(&position, Vec2{0.0, 0.0}, Vec2{0.3, -0.7}, 0.3)
        .tween_property([&](Color c) { color = c; }, Color(0.1, 0.2, 0.3, 0.4), Color(0.9, 0.8, 0.7, 0.6), 0.3,
                        Ease::EASE_OUT)
        .tween_property(&alpha, 0.1f, 0.7f, 0.3);
    // Half of the 0.3 duration, so x is half of 0.3. EXPECT_DOUBLE_EQ allows for the rounding.
    tree.process_step(0.15);
    EXPECT_DOUBLE_EQ(position.x, 0.15);
    // Runs to 0.35, past the end, so all three types must land on their exact end values, the
    // float included.
    frames(2, 0.1);
    EXPECT_EQ(position, (Vec2{0.3, -0.7}));
    EXPECT_EQ(color, Color(0.9, 0.8, 0.7, 0.6));
    EXPECT_EQ(alpha, 0.7f);
}

}  // namespace
}  // namespace zk

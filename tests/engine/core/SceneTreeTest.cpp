/*
 * Checks what SceneTree does around each step: who runs while paused, how timers spend time, and
 * when scene changes and next-frame calls take effect. Tests that need frames call physics_step
 * and process_step directly, without a main loop, so they decide exactly where a frame ends.
 * Recording nodes write to a log that outlives the tree, which makes the order of hooks and
 * callbacks comparable as one list. The last test repeats steps under an allocation counter.
 */
#include "engine/core/SceneTree.h"

#include "AllocationCounter.h"
#include "RecordingNode.h"
#include "engine/core/NodeRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

using test::RecordingNode;
using Log = std::vector<std::string>;

// Makes the trace of a failing case readable. With no default branch, compilers can warn about an
// enumerator left out of the switch.
const char* mode_name(ProcessMode mode) {
    switch (mode) {
    case ProcessMode::INHERIT:
        return "INHERIT";
    case ProcessMode::PAUSABLE:
        return "PAUSABLE";
    case ProcessMode::ALWAYS:
        return "ALWAYS";
    }
    return "?";
}

TEST(SceneTree, PauseModesDecideWhoRuns) {
    using enum ProcessMode;
    struct Case {
        ProcessMode parent;
        ProcessMode child;
        bool paused;
        bool child_runs;
    };
    // A child's own mode wins over its parent's: a PAUSABLE child under an ALWAYS parent stops on
    // pause. INHERIT takes the parent's mode, so two INHERIT nodes end up with what the root gives
    // them.
    const Case cases[] = {
        {INHERIT, INHERIT, false, true},   {INHERIT, INHERIT, true, false},    // root counts as PAUSABLE
        {PAUSABLE, INHERIT, true, false},  {ALWAYS, INHERIT, true, true},
        {ALWAYS, PAUSABLE, true, false},   {PAUSABLE, ALWAYS, true, true},
        {ALWAYS, PAUSABLE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("parent ") + mode_name(c.parent) + ", child " + mode_name(c.child) +
                     (c.paused ? ", paused" : ", running"));
        SceneTree tree;
        Node* parent = tree.root()->make_child<Node>("parent");
        auto* child = parent->make_child<RecordingNode>("child");
        int calls = 0;
        child->on_process = [&](double) { ++calls; };
        child->on_physics = [&](double) { ++calls; };
        parent->set_process_mode(c.parent);
        child->set_process_mode(c.child);
        tree.set_paused(c.paused);

        tree.physics_step(0.1);
        tree.process_step(0.1);
        EXPECT_EQ(child->can_process(), c.child_runs);
        // One physics step and one process step make two calls. A count of 1 would mean that the
        // walks disagree about the pause.
        EXPECT_EQ(calls, c.child_runs ? 2 : 0) << "expected both walks or neither";
    }
}

TEST(SceneTree, TimersCountScaledTimeWhileRunningByDefault) {
    struct Case {
        const char* name;
        TimerOptions options;
        bool paused;
        double delta;  // scaled; real time is always 0.25 a frame
        int fires_on_frame;  // 0: never within the test
    };
    // Each timer lasts one second. Steps of 0.25 use it up on frame 4 and steps of 0.125 on frame
    // 8; ignoring the time scale, it counts the real 0.25 and is back at frame 4. A paused tree
    // holds it unless process_always is set.
    const Case cases[] = {
        {"plain", {}, false, 0.25, 4},
        {"half time scale", {}, false, 0.125, 8},
        {"ignore time scale", {.ignore_time_scale = true}, false, 0.125, 4},
        {"paused", {}, true, 0.25, 0},
        {"paused, process always", {.process_always = true}, true, 0.25, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        tree.set_paused(c.paused);
        const auto timer = tree.create_timer(1.0, c.options);
        int frame = 0;
        int fired_on = 0;
        int fires = 0;
        // Captures the frame counter by reference, so it reads the number of the frame being
        // stepped when the timer fires.
        timer->timeout.connect([&] {
            fired_on = frame;
            ++fires;
        });
        // Twelve frames run past the latest expected firing on frame 8, leaving a timer that fired
        // on frame 4 time to show a second firing.
        for (frame = 1; frame <= 12; ++frame) {
            tree.process_step(c.delta, 0.25);
        }
        EXPECT_EQ(fired_on, c.fires_on_frame);
        EXPECT_LE(fires, 1) << "a timer fires once";
    }
}

TEST(SceneTree, StoppedTimerNeverFires) {
    SceneTree tree;
    const auto timer = tree.create_timer(0.5);
    bool fired = false;
    timer->timeout.connect([&] { fired = true; });
    tree.process_step(0.125);
    EXPECT_DOUBLE_EQ(timer->time_left(), 0.375);
    timer->stop();
    // Eight more steps add a full second, well past the 0.375 s that were left when it was
    // stopped.
    for (int i = 0; i < 8; ++i) {
        tree.process_step(0.125);
    }
    EXPECT_FALSE(fired);
}

TEST(SceneTree, ChangeSceneSwapsAtEndOfFrame) {
    Log log;
    SceneTree tree;
    tree.change_scene(std::make_unique<RecordingNode>("first", &log));
    EXPECT_EQ(tree.current_scene(), nullptr) << "nothing changes before the frame ends";
    tree.process_step(0.1);
    auto* first = dynamic_cast<RecordingNode*>(tree.current_scene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path(), "/root/first");
    EXPECT_EQ(log, (Log{"first:enter", "first:ready"}));

    // The raw pointer dies with the scene change, so only the ref may be read after the next step.
    NodeRef<Node> first_ref = first;
    // The scene asks for its own replacement while its process call is running. Waiting for the
    // end of the frame keeps it alive until that call has returned.
    first->on_process = [&](double) { tree.change_scene(std::make_unique<RecordingNode>("second", &log)); };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"first:process", "first:exit", "second:enter", "second:ready"}));
    EXPECT_EQ(first_ref.get(), nullptr) << "the old scene is freed";
    const Node* second = tree.current_scene();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "second");
    EXPECT_EQ(tree.root()->child_count(), 1u);

    // A null scene is a valid request: it removes the current one and puts nothing in its place.
    tree.change_scene(nullptr);
    tree.process_step(0.1);
    EXPECT_EQ(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(SceneTree, NextFrameRunsAtStartOfTheFollowingProcessStep) {
    Log log;
    SceneTree tree;
    auto* node = tree.root()->make_child<RecordingNode>("node", &log);
    bool asked = false;
    node->on_process = [&](double) {
        if (!asked) {
            asked = true;
            tree.next_frame([&] {
                log.push_back("one frame later");
                // Asked for while the waiting calls are being run, this must go to the following
                // frame and not join the current batch.
                tree.next_frame([&] { log.push_back("two frames later"); });
            });
        }
    };
    log.clear();
    for (int i = 0; i < 3; ++i) {
        tree.process_step(0.1);
    }
    EXPECT_EQ(log, (Log{"node:process", "one frame later", "node:process", "two frames later", "node:process"}));
}

TEST(SceneTree, QuitRecordsTheExitCode) {
    SceneTree tree;
    EXPECT_FALSE(tree.quit_requested());
    tree.quit(3);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 3);
    // Without an argument the code is 0, and the later call replaces the 3 recorded before.
    tree.quit();
    EXPECT_EQ(tree.exit_code(), 0);
}

TEST(SceneTree, DestroyingTheTreeRunsExitHooks) {
    Log log;
    {
        SceneTree tree;
        auto* a = tree.root()->make_child<RecordingNode>("a", &log);
        a->make_child<RecordingNode>("b", &log);
        // Drops the enter and ready entries, so the log holds only what the tree's destruction
        // writes when this scope ends.
        log.clear();
    }
    EXPECT_EQ(log, (Log{"b:exit", "a:exit"}));
}

TEST(SceneTree, FramesAllocateNothingInSteadyState) {
    SceneTree tree;
    for (int i = 0; i < 50; ++i) {
        tree.root()->make_child<Node>("n")->make_child<Node>("leaf");
    }
    double value = 0.0;
    // The tween and the timer last 100 s against about 1.1 s of stepping, so both are still active
    // in every measured frame.
    tree.create_tween()->tween_property(&value, 0.0, 1.0, 100.0);
    tree.create_timer(100.0);
    // One uncounted frame comes first, so any storage set up on first use is allocated before
    // counting starts.
    tree.physics_step(0.1);
    tree.process_step(0.1);

    test::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) {
        tree.physics_step(0.1);
        tree.process_step(0.1);
    }
    EXPECT_EQ(allocations.count(), 0u) << "walks, timers and tweens must not allocate per frame";
    // Shows that the tween really advanced; a tree that did no work would also allocate nothing.
    EXPECT_GT(value, 0.0);
}

}  // namespace
}  // namespace zk

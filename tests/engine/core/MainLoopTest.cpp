/*
 * Feeds a MainLoop frames of chosen length and checks how real time becomes fixed physics ticks,
 * one process call per frame, and the rates and counters that Engine reports. The fixture puts one
 * probe node in a SceneTree; its callbacks count ticks and keep the last deltas, which the tests
 * compare with the rate and time scale they set. Engine's counters run on from test to test, so
 * they are compared as differences.
 */
#include "engine/core/MainLoop.h"

#include "RecordingNode.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

using test::RecordingNode;

// Engine settings are process-wide, so every test puts them back.
class MainLoopTest : public ::testing::Test {
protected:
    MainLoopTest() {
        auto* node = tree.root()->make_child<RecordingNode>("probe");
        node->on_physics = [this](double delta) {
            ++ticks;
            physics_delta = delta;
        };
        node->on_process = [this](double delta) { process_delta = delta; };
    }
    ~MainLoopTest() override {
        Engine::set_physics_ticks_per_second(_ticks_per_second);
        Engine::set_time_scale(_time_scale);
        Engine::set_max_fps(_max_fps);
    }

    void frames(int count, double real_delta) {
        for (int i = 0; i < count; ++i) {
            loop.iteration(real_delta);
        }
    }

    // The loop is built from the tree, so the tree must be declared first; it then also dies after
    // the loop.
    SceneTree tree;
    MainLoop loop{tree};
    int ticks = 0;
    double physics_delta = 0.0;
    // Starts at -1 because 0.0 is a real result: with a time scale of zero, only an actual process
    // call can bring it there.
    double process_delta = -1.0;

private:
    // These initialisers run before the test body, so they hold the values in force before the
    // test changes any.
    int _ticks_per_second = Engine::physics_ticks_per_second();
    double _time_scale = Engine::time_scale();
    int _max_fps = Engine::max_fps();
};

TEST_F(MainLoopTest, TicksPerSecondFollowTheTickRate) {
    for (const int rate : {120, 60, 30}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(Engine::set_physics_ticks_per_second(rate));
        ticks = 0;
        // Each frame of 1/60 s is worth two ticks at 120 Hz, one at 60 Hz and half a tick at 30
        // Hz, so one second must add up to the rate itself.
        frames(60, 1.0 / 60.0);
        EXPECT_EQ(ticks, rate) << "one second of 60 fps frames";
        EXPECT_EQ(physics_delta, 1.0 / rate);
        EXPECT_EQ(process_delta, 1.0 / 60.0);
    }
}

TEST_F(MainLoopTest, LongHitchRunsAtMostEightTicksThenRecovers) {
    Engine::set_physics_ticks_per_second(60);
    // Five seconds at 60 Hz would be 300 ticks. The loop stops at its cap, and the fraction must
    // still be below one whole tick.
    loop.iteration(5.0);
    EXPECT_EQ(ticks, MainLoop::MAX_PHYSICS_STEPS_PER_FRAME);
    EXPECT_GE(Engine::physics_interpolation_fraction(), 0.0);
    EXPECT_LT(Engine::physics_interpolation_fraction(), 1.0);
    ticks = 0;
    loop.iteration(1.0 / 60.0);
    EXPECT_LE(ticks, 2) << "the dropped backlog must not come back";
}

TEST_F(MainLoopTest, InterpolationFractionIsTheShareOfTheNextTick) {
    Engine::set_physics_ticks_per_second(60);
    // Half a 60 Hz tick gives 0.5, and a quarter more gives 0.75. The last quarter completes the
    // tick, so it runs and the fraction falls back to 0.
    loop.iteration(1.0 / 120.0);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(Engine::physics_interpolation_fraction(), 0.5, 1e-9);
    loop.iteration(1.0 / 240.0);
    EXPECT_NEAR(Engine::physics_interpolation_fraction(), 0.75, 1e-9);
    loop.iteration(1.0 / 240.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(Engine::physics_interpolation_fraction(), 0.0, 1e-9);
}

TEST_F(MainLoopTest, TickRateChangeKeepsTheAccumulatedTime) {
    Engine::set_physics_ticks_per_second(60);
    loop.iteration(1.0 / 120.0);
    ASSERT_EQ(ticks, 0);
    Engine::set_physics_ticks_per_second(120);
    // A frame of no length adds no time, so this tick can only come from the 1/120 s gathered at
    // the old rate.
    loop.iteration(0.0);
    EXPECT_EQ(ticks, 1) << "half a 60 Hz tick is a whole 120 Hz tick";
    EXPECT_EQ(physics_delta, 1.0 / 120.0);
    Engine::set_physics_ticks_per_second(30);
    // The last tick used up all gathered time, so 1/60 s is just half of a 30 Hz tick and the
    // count stays at 1.
    loop.iteration(1.0 / 60.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(Engine::physics_interpolation_fraction(), 0.5, 1e-9);
}

TEST_F(MainLoopTest, HalfTimeScaleRunsHalfTheTicks) {
    Engine::set_physics_ticks_per_second(60);
    Engine::set_time_scale(0.5);
    frames(60, 1.0 / 60.0);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(physics_delta, 1.0 / 60.0) << "a tick is always 1 / rate; scale changes how many run";
    EXPECT_EQ(process_delta, 1.0 / 120.0);
}

TEST_F(MainLoopTest, ZeroTimeScaleFreezesGameTimeButNotRealTimeTimers) {
    Engine::set_time_scale(0.0);
    bool game_timer = false;
    bool real_timer = false;
    tree.create_timer(1.0)->timeout.connect([&] { game_timer = true; });
    tree.create_timer(1.0, {.ignore_time_scale = true})->timeout.connect([&] { real_timer = true; });
    // Four quarters make exactly one real second, the full length of both timers, with no rounding
    // in binary.
    frames(4, 0.25);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(process_delta, 0.0);
    EXPECT_FALSE(game_timer);
    EXPECT_TRUE(real_timer);
}

TEST_F(MainLoopTest, CountsDrawnAndPhysicsFrames) {
    Engine::set_physics_ticks_per_second(60);
    const auto drawn = Engine::frames_drawn();
    const auto physics = Engine::physics_frames();
    // Each frame of 1/30 s holds two 60 Hz ticks, so three frames draw 3 and tick 6 times.
    frames(3, 1.0 / 30.0);
    EXPECT_EQ(Engine::frames_drawn() - drawn, 3u);
    EXPECT_EQ(Engine::physics_frames() - physics, 6u);
}

TEST_F(MainLoopTest, FramesPerSecondCountsFramesOverEachSecondOfRealTime) {
    frames(1, 1.0);  // closes whatever window an earlier test left open
    frames(32, 1.0 / 32.0);
    EXPECT_EQ(Engine::frames_per_second(), 32);
    Engine::set_time_scale(0.0);  // real time counts, not game time
    frames(16, 1.0 / 16.0);
    Engine::set_time_scale(1.0);
    EXPECT_EQ(Engine::frames_per_second(), 16);
    frames(1, 4.0);  // a stall of four seconds is a rate of a quarter frame
    EXPECT_EQ(Engine::frames_per_second(), 0);
}

TEST_F(MainLoopTest, FrameBudgetFollowsMaxFps) {
    struct Case {
        int fps;
        double budget;
    };
    // A limit of 0 means no limit, which shows as a budget of zero rather than a division by zero.
    for (const Case c : {Case{0, 0.0}, Case{60, 1.0 / 60.0}, Case{30, 1.0 / 30.0}}) {
        ASSERT_TRUE(Engine::set_max_fps(c.fps));
        EXPECT_EQ(MainLoop::frame_budget_seconds(), c.budget) << "max_fps " << c.fps;
    }
}

TEST_F(MainLoopTest, IdlingGoesThroughAHandedInWaitUntilItIsTakenBack) {
    std::vector<double> waits;
    MainLoop::set_idle_wait([&](double seconds) { waits.push_back(seconds); });
    MainLoop::idle(0.02);
    MainLoop::idle(0.0);  // nothing left of the frame: no wait at all
    MainLoop::idle(-1.0);
    // The wait is set on the class, not on a loop, and its lambda refers to the local vector, so
    // it must be taken back before the test returns.
    MainLoop::set_idle_wait({});
    MainLoop::idle(0.001);  // sleeps again
    EXPECT_EQ(waits, std::vector<double>{0.02});
}

TEST_F(MainLoopTest, SettingsRefuseNonsense) {
    // Known valid values go in first, so the checks at the end show that a refused call leaves the
    // old value in place.
    Engine::set_physics_ticks_per_second(60);
    Engine::set_time_scale(1.0);
    Engine::set_max_fps(0);
    EXPECT_FALSE(Engine::set_physics_ticks_per_second(0));
    EXPECT_FALSE(Engine::set_time_scale(-0.5));
    EXPECT_FALSE(Engine::set_max_fps(-1));
    EXPECT_EQ(Engine::physics_ticks_per_second(), 60);
    EXPECT_EQ(Engine::time_scale(), 1.0);
    EXPECT_EQ(Engine::max_fps(), 0);
}

}  // namespace
}  // namespace zk

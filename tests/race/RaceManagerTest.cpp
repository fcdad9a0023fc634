/*
 * Checks the race manager's life from countdown to finish, by driving a scene tree step by step
 * and logging the signals as text. setup prepares a race, begin starts a countdown on local steps,
 * and begin_at one that follows a server clock. The register calls for checkpoints, coins, crashes
 * and the finish count only while the race is running. Comparing the whole log checks the order of
 * the signals as well as their presence.
 */
#include "race/RaceManager.h"

#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using State = RaceManager::State;

// Records every signal as one line so tests can check order.
struct RaceFixture : ::testing::Test {
    SceneTree tree;
    RaceManager* race = nullptr;
    std::vector<std::string> log;
    std::int64_t server_now = 0;

    void SetUp() override {
        race = tree.root()->make_child<RaceManager>();
        race->state_changed.connect([this](State s) { log.push_back("state " + std::to_string(static_cast<int>(s))); });
        race->countdown_tick.connect([this](int v) { log.push_back("tick " + std::to_string(v)); });
        race->race_started.connect([this] { log.push_back("started"); });
        race->race_finished.connect([this](const RaceResult& r) {
            // Reads the race's state from inside the signal: by the time listeners hear of the
            // finish, the race must no longer be running.
            log.push_back("finished racing=" + std::to_string(race->is_racing()) +
                          " cps=" + std::to_string(r.checkpoints_reached));
        });
    }
    void ticks(int n, double hz = 120.0) {
        for (int i = 0; i < n; ++i) tree.physics_step(1.0 / hz);
    }
    RaceManager::ServerClock clock() {
        // Reads server_now on each call, so a test moves the server's time, in milliseconds, by
        // assigning to it.
        return [this] { return server_now; };
    }
};

TEST_F(RaceFixture, LocalCountdownAnnouncesEachNumberOnItsTickAndStartsOnTime) {
    for (double hz : {120.0, 60.0}) {
        race->setup(0);
        race->begin();
        log.clear();
        const int per_second = static_cast<int>(hz);
        ticks(1, hz);
        EXPECT_EQ(log, (std::vector<std::string>{"tick 3"}));
        // Together with the first step this makes exactly one second, when 2 s remain. Summing
        // 1/120 many times is not exact, so hitting the very step also tests that rounding does
        // not delay a number.
        ticks(per_second - 1, hz);
        EXPECT_EQ(log.back(), "tick 2") << hz;
        ticks(per_second, hz);
        EXPECT_EQ(log.back(), "tick 1") << hz;
        ticks(per_second - 1, hz);
        EXPECT_EQ(race->state, State::COUNTDOWN) << hz;
        ticks(1, hz);  // exactly 3 s
        EXPECT_EQ(log, (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "tick 0", "state 2", "started"}));
        // The step that ends the countdown adds nothing to the race time; the next one adds a full
        // step.
        EXPECT_EQ(race->elapsed, 0.0);
        ticks(1, hz);
        EXPECT_NEAR(race->elapsed, 1.0 / hz, 1e-12);
    }
}

TEST_F(RaceFixture, SkippedCountdownStartsWithinTheCall) {
    race->setup(2);
    log.clear();
    race->begin(true);
    EXPECT_EQ(log, (std::vector<std::string>{"state 2", "tick 0", "started"}));
}

TEST_F(RaceFixture, CheckpointsOnlyInOrderAndOnlyWhileRacing) {
    race->setup(3);
    race->begin();
    EXPECT_FALSE(race->register_checkpoint(0));  // countdown
    race->register_coin();
    race->register_crash();
    // Called in the middle of a countdown, this starts the race at once. The coin and the crash
    // reported before it are not counted.
    race->begin(true);
    EXPECT_FALSE(race->register_checkpoint(1));
    EXPECT_TRUE(race->register_checkpoint(0));
    EXPECT_FALSE(race->register_checkpoint(0));
    EXPECT_TRUE(race->register_checkpoint(1));
    EXPECT_FALSE(race->register_finish("t", "b"));  // checkpoint 2 missing
    EXPECT_TRUE(race->register_checkpoint(2));
    race->register_coin();
    EXPECT_TRUE(race->register_finish("t", "b"));
    EXPECT_EQ(log.back(), "finished racing=0 cps=3");
    EXPECT_FALSE(race->register_checkpoint(3));
    race->register_coin();
    EXPECT_EQ(race->coins_collected, 1);
    EXPECT_EQ(race->crashes, 0);
}

TEST_F(RaceFixture, NoCheckpointsFinishesAtFirstCrossing) {
    race->setup(0);
    race->begin(true);
    EXPECT_TRUE(race->register_finish("t", "b"));
}

TEST_F(RaceFixture, ServerClockCountdownAndLateJoin) {
    race->setup(0);
    race->laps_total = 3;
    server_now = 10'000;
    // 5.5 s ahead of the start, yet the first number is 3: the remaining seconds are rounded up
    // and capped at 3.
    race->begin_at(15'500, clock());
    log.clear();
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 3"}));
    server_now = 13'501;  // 1.999 s before the start
    ticks(1);
    EXPECT_EQ(log.back(), "tick 2");
    server_now = 14'500;
    ticks(1);
    EXPECT_EQ(log.back(), "tick 1");
    server_now = 15'500;
    ticks(1);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "state 2", "tick 0", "started"}));

    // Joining after the start jumps the clock to the time since the start.
    race->begin_at(1'000, clock());
    // 4250 - 1000 = 3250 ms since the start, so a late player's time begins at 3.25 s and not at
    // 0.
    server_now = 4'250;
    ticks(1);
    EXPECT_TRUE(race->is_racing());
    EXPECT_DOUBLE_EQ(race->elapsed, 3.25);

    // Drops the server clock but keeps the lap count, which belongs to the race's settings.
    race->reset();
    EXPECT_EQ(race->laps_total, 3);
    race->begin();
    ticks(120);
    EXPECT_EQ(log.back(), "tick 2");  // back on the local clock
}

TEST_F(RaceFixture, PausedTreeHoldsTheClock) {
    race->setup(0);
    race->begin(true);
    tree.set_paused(true);
    ticks(10);
    EXPECT_EQ(race->elapsed, 0.0);
}

}  // namespace
}  // namespace zk

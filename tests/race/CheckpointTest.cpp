/*
 * Checks how track gates notice the chassis and when a crossing counts. A gate with the chassis
 * inside asks its referee, here the race manager, whether its index is due; on a yes it marks
 * itself reached and emits activated, on a no it stays open and asks again on later steps. Order
 * and countdown are therefore the race's business, while the gate only has to keep asking.
 */
#include "race/RaceManager.h"
#include "tracks/Checkpoint.h"
#include "tracks/FinishLine.h"
#include "tracks/TrackObjectsFixture.h"
#include "ui/look/GameLook.h"

#include <string>
#include <vector>

namespace zk::test {
namespace {

// Gates refereed by a real race manager, reporting "index" into a log as the race accepts them.
class CheckpointTest : public TrackObjectsTest {
protected:
    // The tree owns the race manager; the plain pointer is valid as long as the tree is. Two
    // checkpoints are expected, so indices 0 and 1 can be accepted.
    CheckpointTest() {
        race = tree.root()->make_child<RaceManager>();
        race->setup(2);
    }
    Checkpoint* gate(int index, double x) {
        auto* g = add<Checkpoint>(("Checkpoint" + std::to_string(index)).c_str());
        g->build(index, {x, 0});
        // The referee's answer decides whether the gate counts as reached, so the log filled below
        // holds accepted crossings, not attempts.
        g->set_referee([this](int i, Chassis&) { return race->register_checkpoint(i); });
        g->activated.connect([this](int i, Chassis* c) {
            EXPECT_EQ(c, chassis);
            log.push_back(i);
        });
        return g;
    }

    RaceManager* race = nullptr;
    std::vector<int> log;
};

TEST_F(CheckpointTest, TheTriggerReachesHighAboveTheGroundButNotFarBelowIt) {
    struct Case {
        double y;
        bool reports;
    };
    // Smaller y is higher up. No referee is set here, so a gate that sees the chassis is reached
    // at once, and the finish line has to cover the same heights.
    for (const Case c : {Case{-2000, true}, Case{-2790, true}, Case{380, true}, Case{500, false}, Case{-2900, false}}) {
        auto* g = add<Checkpoint>("Checkpoint");
        g->build(0, {400, 0});
        auto* finish = add<FinishLine>("FinishLine");
        finish->build({400, 0});
        move(*chassis, {400, c.y});
        EXPECT_EQ(g->reached(), c.reports) << "checkpoint, chassis at y = " << c.y;
        EXPECT_EQ(finish->triggered(), c.reports) << "finish, chassis at y = " << c.y;
        // Clears the spot first, so the next pair of gates is built with nothing inside it.
        move(*chassis, AWAY);
        track->remove_child(g);
        track->remove_child(finish);
    }
}

TEST_F(CheckpointTest, TwoGatesAtOneXReportInIndexOrderInOneStep) {
    race->begin(true);
    gate(0, 400);
    // Asked after gate 0 in the same step, by which time index 1 is already due.
    gate(1, 400);
    move(*chassis, {400, -40});
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    EXPECT_EQ(race->last_checkpoint, 1);
}

TEST_F(CheckpointTest, AGateRefusedOutOfOrderReportsOnceTheOneBeforeIsIn) {
    // Built the wrong way round: the later gate is told first and refused.
    race->begin(true);
    Checkpoint* second = gate(1, 400);
    Checkpoint* first = gate(0, 400);
    move(*chassis, {400, -40});
    EXPECT_EQ(log, std::vector<int>{0});
    EXPECT_TRUE(first->reached());
    EXPECT_FALSE(second->reached()) << "a refused gate must not mark itself reached";
    step();
    EXPECT_EQ(log, (std::vector<int>{0, 1})) << "the chassis is still inside: it asks again";
    EXPECT_EQ(race->last_checkpoint, 1);
}

TEST_F(CheckpointTest, AGateCrossedDuringTheCountdownCountsOnceTheRaceRuns) {
    Checkpoint* g = gate(0, 400);
    race->begin();
    move(*chassis, {400, -40});
    step(60);
    EXPECT_TRUE(log.empty()) << "refused during the countdown";
    EXPECT_FALSE(g->reached());
    // Nothing moves in these steps: the gate is accepted because it repeats its question while the
    // chassis stands in it.
    step(360);
    EXPECT_TRUE(race->is_racing());
    EXPECT_EQ(log, std::vector<int>{0}) << "accepted once the race starts, and only once";
}

TEST_F(CheckpointTest, AGateRefusedAndLeftCountsOnTheNextPass) {
    Checkpoint* g = gate(0, 400);
    move(*chassis, {400, -40});  // the race has not begun
    move(*chassis, {600, -40});
    race->begin(true);
    step(3);
    EXPECT_FALSE(g->reached()) << "gone past: nothing inside to ask about";
    move(*chassis, {400, -40});  // respawned behind it and through again
    EXPECT_EQ(log, std::vector<int>{0});
}

TEST_F(CheckpointTest, AnimatesOnlyOnScreenAndDetectsEitherWay) {
    race->begin(true);
    Checkpoint* g = gate(0, 400);
    step(2);
    EXPECT_FALSE(g->is_animating()) << "nothing is on screen without a camera";
    move(*chassis, {400, -40});
    EXPECT_TRUE(g->reached()) << "detection does not depend on the screen";

    // Spans x from 0 to 800 and so holds the gate at 400; the rectangle set later starts at 5000
    // and leaves it out.
    OnScreenNotifier2D::set_visible_world_rect(Rect2(0, -400, 800, 600));
    step(12);
    EXPECT_TRUE(g->is_animating());
    EXPECT_GT(g->clock(), 0.0);
    OnScreenNotifier2D::set_visible_world_rect(Rect2(5000, -400, 800, 600));
    // One step for the gate to notice that it has left the screen before its clock is read.
    step();
    const double stopped = g->clock();
    step(5);
    EXPECT_FALSE(g->is_animating());
    EXPECT_EQ(g->clock(), stopped);
}

TEST_F(CheckpointTest, ShowsItsNumberUntilPassedThenSaysSo) {
    if (!GameLook::heading_font()) GTEST_SKIP() << "no font installed";
    race->begin(true);
    Checkpoint* g = gate(1, 400);
    // Makes index 1 the next one due without building gate 0. The gate shows its index plus one,
    // hence "2".
    race->last_checkpoint = 0;
    EXPECT_EQ(drawn_texts(*g), (std::vector<std::string>{"2", "CHECKPOINT", "KEEP GOING"}));
    move(*chassis, {400, -40});
    EXPECT_EQ(drawn_texts(*g), (std::vector<std::string>{"PASSED", "GOOD JOB!"}));
}

}  // namespace
}  // namespace zk::test

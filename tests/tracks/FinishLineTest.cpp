/*
 * Exercises the gate at the start, lap and finish of a track by moving a bike's parts onto it and
 * stepping the simulation. A finish gate reports a crossing once and starts its burst clock,
 * unless a referee refuses it; a start gate has nothing to detect with. Tests read the outcome
 * from the crossing count, the triggered flag and the clock. The lamp sequence is a plain function
 * of time and needs no scene.
 */
#include "TrackObjectsFixture.h"
#include "tracks/FinishLine.h"
#include "ui/look/GameLook.h"

#include <string>
#include <vector>

namespace zk::test {
namespace {

class FinishLineTest : public TrackObjectsTest {
protected:
    // The gate stands at x = 400, which is why the tests move the chassis to {400, -40} to cross
    // it.
    FinishLine* gate(bool is_start) {
        auto* g = add<FinishLine>(is_start ? "StartGate" : "FinishLine");
        g->build({400, 0}, is_start);
        g->crossed.connect([this](Chassis*) { ++crossings; });
        return g;
    }
    int crossings = 0;
};

TEST_F(FinishLineTest, AStartOrLapGateNeverReports) {
    FinishLine* start = gate(true);
    move(*chassis, {400, -40});
    move(*wheel, {400, -40});
    step(3);
    EXPECT_EQ(crossings, 0);
    EXPECT_FALSE(start->triggered());
    EXPECT_TRUE(start->shapes().empty());
    EXPECT_EQ(start->collision_mask(), 0U);
}

TEST_F(FinishLineTest, ALapGateDrawsItsLabelInsteadOfStart) {
    if (!GameLook::heading_font()) GTEST_SKIP() << "no font installed";
    FinishLine* lap = gate(true);
    EXPECT_EQ(drawn_texts(*lap), std::vector<std::string>{"START"});
    lap->set_label("LAP " + std::to_string(3));
    EXPECT_EQ(drawn_texts(*lap), std::vector<std::string>{"LAP 3"});
}

TEST_F(FinishLineTest, ASecondCrossingNeitherReportsNorRestartsTheConfetti) {
    OnScreenNotifier2D::set_visible_world_rect(Rect2(0, -600, 1280, 720));
    FinishLine* finish = gate(false);
    // A clock of -1 means that no burst has started.
    EXPECT_EQ(finish->burst_clock(), -1.0);
    move(*chassis, {400, -40});
    EXPECT_EQ(crossings, 1);
    step(60);
    const double burst = finish->burst_clock();
    // Sixty steps advance the clock by half a second, so one step is 1/120 s.
    EXPECT_NEAR(burst, 0.5, 0.02);
    move(*chassis, AWAY);
    move(*chassis, {400, -40});
    EXPECT_EQ(crossings, 1);
    // A clock beyond the earlier reading shows the first burst running on, not starting again from
    // zero.
    EXPECT_GT(finish->burst_clock(), burst);
    finish->reset();
    EXPECT_EQ(finish->burst_clock(), -1.0) << "reset brings the ribbon back";
}

TEST_F(FinishLineTest, ARefusedFinishCountsOnceTheRaceAccepts) {
    FinishLine* finish = gate(false);
    bool open = false;
    // The flag is captured by reference, so changing it later changes the referee's answer.
    finish->set_referee([&open](Chassis&) { return open; });
    move(*chassis, {400, -40});
    step(2);
    EXPECT_FALSE(finish->triggered());
    EXPECT_EQ(finish->burst_clock(), -1.0) << "no burst for a refused finish";
    open = true;
    // The chassis has not moved since the refusal: the gate asks again while it is still there.
    step();
    EXPECT_EQ(crossings, 1);
    EXPECT_TRUE(finish->triggered());
}

TEST(FinishLineLamps, LightOneRedLampPerStepThenAllGreenAndRepeatEveryFiveSeconds) {
    struct Case {
        double clock;
        int lit;
    };
    // Lamps come on at 1.4 a second, so the sixth lights at about 4.29 s and holds until the clock
    // wraps at 5 s. The cases sit 0.01 s off each boundary, where rounding cannot tip the count.
    const double step = 1.0 / 1.4;
    for (const Case c : {Case{0.0, 0}, Case{step - 0.01, 0}, Case{step + 0.01, 1}, Case{4 * step + 0.01, 4},
                         Case{5 * step + 0.01, 5}, Case{6 * step - 0.01, 5}, Case{6 * step + 0.01, 6},
                         Case{4.99, 6}, Case{5.01, 0}, Case{5.0 + step + 0.01, 1}}) {
        EXPECT_EQ(FinishLine::start_lamps_lit(c.clock), c.lit) << "at " << c.clock << " s";
    }
}

}  // namespace
}  // namespace zk::test

/*
 * Feeds the CrashDetector hand-set chassis and wheel states and checks which crash reason comes
 * out and in which tick. The detector reads the bodies it was given in setup, so a test changes
 * them between runs and the next update sees the change. The timers carry over from one run to the
 * next until a condition breaks or reset() is called. The whole suite runs at 120 and at 60 ticks
 * per second, since the limits are times and not tick counts.
 */
#include "vehicles/CrashDetector.h"

#include "engine/math/MathUtil.h"
#include "vehicles/Chassis.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

class CrashDetectorTest : public testing::TestWithParam<int> {
protected:
    CrashDetectorTest() { detector.setup(chassis, rear, front); }

    double dt() const { return 1.0 / GetParam(); }
    // Rounds to the nearest tick, so a product just below a whole number does not lose one: 2.5 s
    // is 300 ticks at 120 Hz and 150 at 60 Hz.
    int ticks(double seconds) const { return static_cast<int>(std::lround(seconds * GetParam())); }
    // The reason of the first crash within count ticks and the tick it came in (1-based), or "".
    std::pair<std::string, int> run(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string_view reason = detector.update(dt());
            if (!reason.empty()) {
                return {std::string(reason), i};
            }
        }
        return {"", 0};
    }

    Chassis chassis;
    Wheel rear;
    Wheel front;
    // Declared after the bodies it refers to, so they are built before it and destroyed after it.
    CrashDetector detector;
};

TEST_P(CrashDetectorTest, RiderContactFor006SecondsInARowCrashes) {
    // 0.06 s is 7.2 ticks at 120 Hz and 3.6 at 60 Hz, and the crash comes in the first whole tick
    // past that.
    const int needed = GetParam() == 120 ? 8 : 4;
    chassis.rider_hit = true;
    EXPECT_EQ(run(needed - 1).first, "");
    chassis.rider_hit = false;
    EXPECT_EQ(run(1).first, "");
    chassis.rider_hit = true;
    EXPECT_EQ(run(needed - 1).first, "") << "the gap started the count again";
    // The tick number counts from the start of this run, so the tick that completes the row reads
    // 1.
    EXPECT_EQ(run(1), (std::pair<std::string, int>{"rider", 1}));
}

TEST_P(CrashDetectorTest, OnItsSideAtRestItIsStuckNotFlipped) {
    chassis.set_rotation(PI / 2.0);
    rear.grounded = true;
    EXPECT_EQ(run(ticks(3.0)), (std::pair<std::string, int>{"stuck", ticks(2.5)}));
}

TEST_P(CrashDetectorTest, UpsideDownAtRestItIsFlipped) {
    chassis.set_rotation(PI);
    chassis.body_contact = true;
    EXPECT_EQ(run(ticks(3.0)), (std::pair<std::string, int>{"flipped", ticks(2.5)}));
}

TEST_P(CrashDetectorTest, NoCrashWithoutContactOrWhileMoving) {
    chassis.set_rotation(PI);
    EXPECT_EQ(run(ticks(5.0)).first, "") << "upside down in the air";
    chassis.set_rotation(PI / 2.0);
    front.grounded = true;
    chassis.linear_velocity = {30.0, 0.0};
    EXPECT_EQ(run(ticks(5.0)).first, "") << "on its side but sliding";
    // 0.9 rad is about 51.6 degrees.
    chassis.set_rotation(0.9);  // tilted less than 69.5 degrees
    chassis.linear_velocity = {};
    EXPECT_EQ(run(ticks(5.0)).first, "") << "upright enough";
}

TEST_P(CrashDetectorTest, ATickOffTheConditionOrAResetStartsTheTimersAgain) {
    chassis.set_rotation(PI);
    chassis.body_contact = true;
    EXPECT_EQ(run(ticks(2.0)).first, "");
    chassis.body_contact = false;
    EXPECT_EQ(run(1).first, "");
    chassis.body_contact = true;
    // Two runs of 2.0 s would pass the 2.5 s limit together, so silence here shows that the single
    // tick without contact cleared the timer.
    EXPECT_EQ(run(ticks(2.0)).first, "");
    detector.reset();
    EXPECT_DOUBLE_EQ(detector.flipped_time(), 0.0);
    EXPECT_DOUBLE_EQ(detector.stuck_time(), 0.0);
    EXPECT_EQ(run(ticks(3.0)).second, ticks(2.5));
}

// The generator names the instances 120Hz and 60Hz; a test name suffix may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TickRates, CrashDetectorTest, testing::Values(120, 60),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Hz"; });

}  // namespace
}  // namespace zk

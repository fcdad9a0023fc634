#include "ingles/TrickDetector.h"

#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

constexpr double DT = 1.0 / 120.0;

struct Report {
    int flips;
    bool backward;
    bool operator==(const Report&) const = default;
};

struct TrickFixture : ::testing::Test {
    TrickDetector detector;
    std::vector<Report> reports;
    double rot = 0.0;

    void SetUp() override {
        detector.reset();
        detector.trick_done.connect([this](int f, bool b) { reports.push_back({f, b}); });
    }
    // Turns `degrees` evenly over `seconds` of air.
    void fly(double degrees, double seconds) {
        const int steps = static_cast<int>(seconds / DT + 0.5);
        for (int i = 0; i < steps; ++i) {
            rot += degrees * PI / 180.0 / steps;
            detector.update(DT, rot, true, true);
        }
    }
    void ride(double seconds, bool active = true) {
        const int steps = static_cast<int>(seconds / DT + 0.5);
        for (int i = 0; i < steps; ++i) detector.update(DT, rot, false, active);
    }
};

TEST_F(TrickFixture, BackFlipIsReportedAfterTheConfirmTime) {
    ride(0.1);
    fly(-360, 0.8);
    ride(0.39);
    EXPECT_TRUE(reports.empty());
    ride(0.02);
    EXPECT_EQ(reports, (std::vector<Report>{{1, true}}));
    ride(1.0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TrickFixture, FlipThresholds) {
    const struct { double degrees; int flips; } cases[] = {{300, 0}, {310, 1}, {700, 2}, {1030, 3}};
    for (const auto& c : cases) {
        reports.clear();
        detector.reset(rot);
        fly(c.degrees, 1.5);
        ride(0.5);
        if (c.flips == 0) {
            EXPECT_TRUE(reports.empty()) << c.degrees;
        } else {
            EXPECT_EQ(reports, (std::vector<Report>{{c.flips, false}})) << c.degrees;
        }
    }
}

TEST_F(TrickFixture, ShortAirCrashesAndCancelledTurnsCountNothing) {
    fly(360, 0.3);  // too short
    ride(0.5);
    fly(200, 0.5);  // turned one way ...
    fly(-200, 0.5);  // ... and back
    ride(0.5);
    fly(350, 0.6);
    ride(0.1, false);  // crashed in the air, lands inactive
    ride(0.5);
    fly(360, 0.6);
    ride(0.2);
    ride(0.3, false);  // crash inside the confirm time
    EXPECT_TRUE(reports.empty());
}

TEST_F(TrickFixture, PendingTrickStillReportsWhileInTheAirAgain) {
    fly(-360, 0.6);
    ride(0.1);
    fly(-100, 0.5);  // takes off again inside the confirm time
    EXPECT_EQ(reports, (std::vector<Report>{{1, true}}));
    ride(0.5);  // the new phase of 100 degrees is counted afresh: nothing
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TrickFixture, RespawnRotationJumpIsNotCounted) {
    ride(0.1, false);
    rot = 3.0;  // respawn sets a new rotation while inactive
    ride(0.1, false);
    fly(0, 0.5);
    ride(0.5);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace zk

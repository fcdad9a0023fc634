#include "dev/JitterMeter.h"

#include <gtest/gtest.h>

#include <functional>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Offsets of one frame each from t = 0 until the first report; the report then.
std::optional<double> first_report(const std::function<double(int)>& offset, int* samples = nullptr) {
    JitterMeter meter;
    int frame = 0;
    double t = 0.0;
    for (; t < JitterMeter::FIRST_REPORT; ++frame, t = frame * FRAME) {
        meter.add(offset(frame), t);
        if (samples != nullptr && frame >= 2 && t > JitterMeter::SETTLE_TIME) ++*samples;
    }
    return meter.report(t);
}

TEST(JitterMeter, SteadyMotionMeasuresZeroAndAHitchShowsInTheMean) {
    const std::optional<double> steady = first_report([](int i) { return 5.0 * i; });  // an even drift
    ASSERT_TRUE(steady);
    EXPECT_NEAR(*steady, 0.0, 1e-9);

    // One frame 6 px off: |+6|, |-12|, |+6| over the three samples around it.
    int samples = 0;
    const std::optional<double> hitch = first_report([](int i) { return i == 210 ? 6.0 : 0.0; }, &samples);
    ASSERT_TRUE(hitch);
    EXPECT_NEAR(*hitch, 24.0 / samples, 1e-9) << samples << " samples";
}

TEST(JitterMeter, SamplesWaitForTheSettlingTimeAndReportsCatchUpAfterAGap) {
    JitterMeter meter;
    for (double t = 0.0; t <= JitterMeter::SETTLE_TIME; t += 0.5) meter.add(t * 100.0 * t, t);
    EXPECT_FALSE(meter.report(JitterMeter::FIRST_REPORT)) << "no sample before 3 s";
    // A long stretch without a bike: nothing to report until samples come, then one report per
    // call, each 3 s on from the one before.
    for (int i = 0; i < 3; ++i) meter.add(0.0, 20.0);
    int reports = 0;
    for (int call = 0; call < 5; ++call) {
        if (meter.report(20.0)) ++reports;
        meter.add(0.0, 20.0);
    }
    EXPECT_EQ(reports, 5) << "report times 4, 7, 10, 13 and 16 s are all past";
    meter.add(0.0, 20.0);
    EXPECT_EQ(meter.report(20.0).has_value(), true) << "19 s is past too";
    meter.add(0.0, 20.0);
    EXPECT_FALSE(meter.report(20.0)) << "22 s is not";
}

}  // namespace
}  // namespace zk

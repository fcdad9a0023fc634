/*
 * Checks how a race time is written out, including times that are not finite, and what a request
 * holds before anyone fills it in.
 */
#include "core/RaceRequest.h"
#include "core/RaceResult.h"

#include <gtest/gtest.h>

#include <limits>

namespace zk {
namespace {

TEST(RaceResult, FormatsMinutesSecondsAndRoundedHundredths) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Rounding has to come before the split into minutes and seconds: 59.995 s is 6000 hundredths
    // and carries into the next minute, where rounding last would show 00:60.00.
    const Case cases[] = {
        {0.0, "00:00.00"},
        {59.995, "01:00.00"},
        {83.456, "01:23.46"},
        {6000.0, "100:00.00"},  // the minutes are not cut to two digits
        {std::numeric_limits<double>::infinity(), "--:--.--"},
        {std::numeric_limits<double>::quiet_NaN(), "--:--.--"},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceResult::format_time(c.seconds), c.text) << c.seconds;
}

TEST(RaceRequest, DefaultsToARaceOnRedValleyWithTheRookie) {
    const RaceRequest r;
    EXPECT_EQ(r.track_id, "valle_rojo");
    EXPECT_EQ(r.vehicle_id, "rookie");
    EXPECT_EQ(r.mode, "race");
    EXPECT_TRUE(r.upgrade_levels.empty());
    EXPECT_FALSE(r.fuel_enabled);
}

}  // namespace
}  // namespace zk

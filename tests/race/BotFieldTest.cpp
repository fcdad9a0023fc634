/*
 * Checks the bot field a solo racer is measured against: class_time turns a track's par time and a
 * bike's cc into a base time, the build functions spread seven bots around it, and position_for
 * and standings place the player among them. The last two must agree on every place.
 */
#include "race/BotField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

TrackData track(double par = 105.0) {
    TrackData t;
    t.id = "valle_rojo";
    t.par_time = par;
    return t;
}

TEST(BotField, KnownSeedGivesTheWorkedField) {
    // About 105 × 0.8123 × 2: the par time, the factor for 250 cc and the third argument.
    const double base = BotField::class_time(track(), 250, 2);
    EXPECT_NEAR(base, 170.573, 5e-4);
    const auto bots = BotField::build_seeded(base, 500.0);
    const double expected[] = {149.841, 156.897, 165.220, 173.305, 183.408, 193.643, 198.990};
    ASSERT_EQ(bots.size(), 7u);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_NEAR(bots[i].time, expected[i], 5e-3) << i;
        EXPECT_EQ(bots[i].name, BotField::NAMES[i]);
    }
}

TEST(BotField, ClassTimeFactorsAndTheFloor) {
    // The factors fit (cc / 125)^-0.3, with cc held at 50 or more, so 10 cc gives the factor of
    // 50.
    const struct { int cc; double factor; } cases[] = {{125, 1.0}, {250, 0.8123}, {750, 0.5842}, {50, 1.3164}, {10, 1.3164}};
    for (const auto& c : cases) EXPECT_NEAR(BotField::class_time(track(100.0), c.cc), 100.0 * c.factor, 0.01) << c.cc;
    const auto a = BotField::build(track(), 10), b = BotField::build(track(), 50);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].time, b[i].time);
}

TEST(BotField, FieldRepeatsAndRisesWithIndex) {
    const auto a = BotField::build(track(), 125, 1), b = BotField::build(track(), 125, 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time);
        if (i > 0) {
            EXPECT_GT(a[i].time, a[i - 1].time);
        }
    }
}

TEST(BotField, PlaceAndStandingsAgreeOnTiesAndUnfinished) {
    const auto bots = BotField::build_seeded(100.0, 500.0);
    EXPECT_EQ(BotField::position_for(bots, 1.0), 1);
    EXPECT_EQ(BotField::position_for(bots, 1000.0), 8);
    const double tie = bots[2].time;
    const int place = BotField::position_for(bots, tie);
    // Two bots are faster and the third is level with the player, who takes the place ahead of it.
    EXPECT_EQ(place, 3);
    const auto rows = BotField::standings(bots, "Ana", tie);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[static_cast<std::size_t>(place - 1)].name, "Ana");
    EXPECT_TRUE(rows[static_cast<std::size_t>(place - 1)].is_local);

    // 50 s would beat every bot, but an unfinished run goes last and its time is replaced by
    // infinity.
    const auto dnf = BotField::standings(bots, "Ana", 50.0, false);
    EXPECT_EQ(dnf.back().name, "Ana");
    EXPECT_EQ(dnf.back().position, 8);
    EXPECT_TRUE(std::isinf(dnf.back().time));
    EXPECT_FALSE(dnf.back().finished);
}

}  // namespace
}  // namespace zk

/*
 * Checks the coin breakdown that RewardCalculator::compute returns for one small track. A table of
 * cases feeds a single parameterised test, which compares each part and the total by key, and a
 * separate test covers times and pars that no ratio can be taken from. The cases share only
 * example_track, so each stands alone.
 */
#include "race/rewards/RewardCalculator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace zk {
namespace {

// The par is per lap: two laps of 105 s make 210 s, so a time of 210 earns no bonus and 180 does.
TrackData example_track() {
    TrackData t;
    t.reward_coins = 150;
    t.par_time = 105.0;
    t.laps = 2;
    return t;
}

struct Case {
    const char* name;
    bool finished;
    double time;
    int coins, position, players;
    bool training;
    int cc;
    bool bots;
    std::int64_t finish, time_bonus, position_bonus, pickups, total;
};

class RewardCases : public ::testing::TestWithParam<Case> {};

TEST_P(RewardCases, BreakdownMatches) {
    const Case& c = GetParam();
    const auto r = RewardCalculator::compute(example_track(), c.finished, c.time, c.coins,
                                             c.position, c.players, c.training, c.cc, c.bots);
    EXPECT_EQ(r.at("finish"), c.finish);
    EXPECT_EQ(r.at("time_bonus"), c.time_bonus);
    EXPECT_EQ(r.at("position_bonus"), c.position_bonus);
    EXPECT_EQ(r.at("pickups"), c.pickups);
    EXPECT_EQ(r.at("total"), c.total);
}

// The rows fit a time bonus of reward x (par - time) / par, rounded: 150 x 30 / 210 = 21.4 gives
// 21, and the doubled 250cc reward gives 42.9, so 43. It stops at 90, 0.6 of the reward. Pickups
// pay two coins each, hence the 64-bit total for INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardCases,
    ::testing::Values(
        Case{"bots_250cc", true, 180, 3, 2, 8, false, 250, true, 300, 43, 300, 6, 649},
        Case{"bots_100cc", true, 180, 3, 2, 8, false, 100, true, 150, 21, 150, 6, 327},
        Case{"fast_winner_capped", true, 50, 0, 1, 8, false, 125, true, 150, 90, 240, 0, 480},
        Case{"last_slower_than_par", true, 250, 5, 8, 8, false, 125, true, 150, 0, 0, 10, 160},
        Case{"not_finished", false, 250, 5, 8, 8, false, 125, true, 0, 0, 0, 10, 10},
        Case{"online_first_of_4", true, 180, 4, 1, 4, false, 125, false, 150, 21, 75, 8, 254},
        Case{"alone_online", true, 180, 4, 1, 1, false, 125, false, 150, 21, 0, 8, 179},
        Case{"training", true, 100, 3, 1, 1, true, 125, false, 0, 0, 0, 6, 6},
        Case{"exactly_par", true, 210, 0, 4, 4, false, 125, false, 150, 0, 0, 0, 150},
        Case{"time_zero", true, 0, 0, 4, 4, false, 125, false, 150, 0, 0, 0, 150},
        Case{"negative_coins", true, 250, -7, 4, 4, false, 125, false, 150, 0, 0, 0, 150},
        Case{"bots_place_9", true, 250, 0, 9, 9, false, 125, true, 150, 0, 0, 0, 150},
        Case{"online_place_4", true, 250, 0, 4, 6, false, 125, false, 150, 0, 0, 0, 150},
        Case{"online_place_0", true, 250, 0, 0, 6, false, 125, false, 150, 0, 0, 0, 150},
        Case{"max_coins_no_overflow", false, 0, INT_MAX, 1, 1, false, 125, false, 0, 0, 0,
             std::int64_t{INT_MAX} * 2, std::int64_t{INT_MAX} * 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A par of zero cannot divide, and NaN compares false with everything, so neither is caught by a
// plain "slower than par" check.
TEST(RewardCalculator, ZeroParAndNonFiniteTimeEarnNoTimeBonus) {
    TrackData t = example_track();
    t.par_time = 0.0;
    EXPECT_EQ(RewardCalculator::compute(t, true, 10.0, 0).at("time_bonus"), 0);
    EXPECT_EQ(RewardCalculator::compute(example_track(), true, std::nan(""), 0).at("time_bonus"), 0);
}

}  // namespace
}  // namespace zk

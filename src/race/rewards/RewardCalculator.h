// Turns the outcome of one race into coins, as a breakdown the results screen shows line by line.
#pragma once

#include "core/RewardBreakdown.h"
#include "data/TrackData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace zk {

class RewardCalculator {
public:
    static constexpr int COIN_VALUE = 2;
    static constexpr double MAX_TIME_BONUS = 0.6;
    static constexpr std::array<double, 3> POSITION_BONUS = {0.5, 0.25, 0.1};
    static constexpr std::array<double, 8> BOT_POSITION = {1.6, 1.0, 0.7, 0.45, 0.3, 0.2, 0.1, 0.0};

    static RewardBreakdown compute(const TrackData& track, bool finished, double time,
                                   int coins_collected, int position = 1, int players = 1,
                                   bool training = false, int cc = 125, bool bots = false);
};

}  // namespace zk

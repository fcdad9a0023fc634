/*
 * Pays pickups in every case and adds the finish, time and position parts only to a finished run
 * outside training. Each part is rounded to whole coins on its own before the sum, so the total
 * matches the lines of the breakdown exactly.
 */
#include "race/rewards/RewardCalculator.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Halves go away from zero, as std::llround does.
std::int64_t nearest(double v) { return std::llround(v); }

}  // namespace

RewardBreakdown RewardCalculator::compute(const TrackData& track, bool finished, double time,
                                          int coins_collected, int position, int players,
                                          bool training, int cc, bool bots) {
    RewardBreakdown out{{"finish", 0}, {"time_bonus", 0}, {"position_bonus", 0}, {"pickups", 0}};
    // 64-bit so no coin count can overflow.
    out["pickups"] = std::int64_t{std::max(0, coins_collected)} * COIN_VALUE;

    if (finished && !training) {
        const double reward = track.reward_coins;
        // Against bots the displacement scales the pay: 250 cc doubles it, 125 cc and below leave
        // it at 1, 750 cc and above stop at 6.
        const double mult = bots ? clampd(cc / 125.0, 1.0, 6.0) : 1.0;
        out["finish"] = nearest(reward * mult);

        const double par = track.par_time * std::max(track.laps, 1);
        if (par > 0.0 && time > 0.0 && time < par) {
            // The share of par saved: par 120 s and time 90 s give 0.25, while any time under 48 s
            // is capped at 0.6.
            const double fraction = std::min((par - time) / par, MAX_TIME_BONUS);
            out["time_bonus"] = nearest(reward * fraction * mult);
        }
        if (bots && position >= 1 && position <= static_cast<int>(BOT_POSITION.size())) {
            out["position_bonus"] = nearest(reward * BOT_POSITION[static_cast<std::size_t>(position - 1)] * mult);
        } else if (players > 1 && position >= 1 &&
                   position <= static_cast<int>(POSITION_BONUS.size())) {
            out["position_bonus"] = nearest(reward * POSITION_BONUS[static_cast<std::size_t>(position - 1)]);
        }
    }
    out["total"] = out["finish"] + out["time_bonus"] + out["position_bonus"] + out["pickups"];
    return out;
}

}  // namespace zk

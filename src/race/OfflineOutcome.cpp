/*
 * Settles one offline finish: at_finish ranks the run, prices it and writes place, field size and
 * loss back into the caller's RaceResult. add_word_bonus later adds coins to that same outcome,
 * and standings reads the opponents and the lost flag it kept, so both need an outcome that
 * at_finish has filled.
 */
#include "race/OfflineOutcome.h"

#include "core/SafeConvert.h"
#include "data/TrackData.h"
#include "save/PlayerData.h"

#include <algorithm>
#include <limits>

namespace zk {

OfflineOutcome OfflineOutcome::at_finish(const TrackData& world_track, RaceResult& result, int cc, bool training,
                                         bool letters_missing) {
    OfflineOutcome out;
    out.training = training;
    if (!training) out.bots = BotField::build(world_track, cc, std::max(world_track.laps, 1));
    out.players = training ? 1 : FIELD_SIZE;
    out.lost = !training && letters_missing;
    if (training) {
        out.position = 1;
    } else if (out.lost) {
        out.position = FIELD_SIZE;
    } else {
        out.position = BotField::position_for(out.bots, result.time);
    }
    result.position = out.position;
    result.players = out.players;
    result.lost = out.lost;
    // Cleared before compute, which therefore prices a lost race as unfinished, in place 8 of 8.
    result.finished = result.finished && !out.lost;
    out.breakdown = RewardCalculator::compute(world_track, result.finished, result.time, result.coins_collected,
                                              out.position, out.players, training, cc, !training);
    return out;
}

bool OfflineOutcome::add_word_bonus(PlayerData& profile, RaceResult& result, int word, int tricks) {
    breakdown["word"] = word;
    breakdown["tricks"] = tricks;
    // Widened before the sum, so two large int values cannot overflow while being added.
    const std::int64_t bonus = std::int64_t{word} + tricks;
    breakdown["total"] += bonus;
    if (bonus <= 0) return false;
    profile.add_coins(bonus);
    profile.stats.coins_earned = SafeConvert::add_count(profile.stats.coins_earned, bonus);
    result.reward_coins += static_cast<int>(bonus);
    return true;
}

std::vector<StandingsEntry> OfflineOutcome::standings(const std::string& player_name, double time) const {
    if (training) return {StandingsEntry{player_name, 1, time, true, true}};
    // An infinite time sorts the player behind the seven opponents, giving row 8, the place
    // at_finish set for a lost race.
    return BotField::standings(bots, player_name, lost ? std::numeric_limits<double>::infinity() : time, !lost);
}

}  // namespace zk

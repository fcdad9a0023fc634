// What one offline finish is worth: the place among the virtual opponents (none in training),
// whether missed letters lost the race, the reward breakdown, the bonus of the word step and
// the standings the results screen shows.
#pragma once

#include "core/RaceResult.h"
#include "race/BotField.h"
#include "race/rewards/RewardCalculator.h"

#include <string>
#include <vector>

namespace zk {

struct PlayerData;
struct TrackData;

struct OfflineOutcome {
    static constexpr int FIELD_SIZE = BotField::COUNT + 1;

    bool training = false;
    bool lost = false;  // letters missed: ranked last, nothing but pickups
    int position = 1;
    int players = 1;
    std::vector<BotEntry> bots;  // empty in training
    RewardBreakdown breakdown;

    // Ranks and prices the finish on the world track (the unrolled copy for several laps); cc is
    // the bike's effective displacement. Fills the result's position, players and finished.
    static OfflineOutcome at_finish(const TrackData& world_track, RaceResult& result, int cc, bool training,
                                    bool letters_missing);

    // Adds the word step's coins to the breakdown, the profile and the result; true when there
    // was any, so the profile must be saved again.
    bool add_word_bonus(PlayerData& profile, RaceResult& result, int word, int tricks);

    std::vector<StandingsEntry> standings(const std::string& player_name, double time) const;
};

}  // namespace zk

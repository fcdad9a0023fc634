// The rules of the garage economy and of booking a race into the profile: buying and selecting
// bikes, upgrades and tracks, the engine-size gate of tracks, and how a race result changes coins,
// statistics and records. Every operation changes the profile in place; callers commit it.
#pragma once

#include "core/RaceResult.h"
#include "core/RewardBreakdown.h"
#include "data/TrackData.h"
#include "data/UpgradeData.h"
#include "data/VehicleData.h"
#include "engine/os/JsonText.h"
#include "save/PlayerData.h"
#include "vehicles/VehicleStats.h"

#include <map>
#include <string>

namespace zk {

class ProgressionManager {
public:
    // Each upgrade level bought adds this share of the bike's displacement.
    static constexpr double CC_PER_LEVEL = 0.012;

    enum class TrackState { LOCKED, BUYABLE, UNLOCKED };

    // A refused rule changes nothing; `error` is shown to the player unchanged.
    struct RuleResult {
        bool ok = true;
        std::string error;
    };

    static bool owns_vehicle(const PlayerData& p, const std::string& vehicle_id);
    static RuleResult buy_vehicle(PlayerData& p, const VehicleData& v);
    static RuleResult select_vehicle(PlayerData& p, const std::string& vehicle_id);
    // Displacement raised by CC_PER_LEVEL per level of the catalogue's upgrades, each level
    // counted as the stats count it.
    static int effective_cc(const PlayerData& p, const VehicleData& v);
    static RuleResult can_race(const PlayerData& p, const TrackData& t, const VehicleData& v);

    // The stored levels of one bike (an empty map, not stored, when it has none).
    static const std::map<std::string, int>& upgrade_levels(const PlayerData& p, const std::string& vehicle_id);
    static int upgrade_level(const PlayerData& p, const std::string& vehicle_id, const std::string& upgrade_id);
    static RuleResult buy_upgrade(PlayerData& p, const std::string& vehicle_id, const UpgradeData& u);
    static VehicleStats build_stats(const PlayerData& p, const VehicleData& v);

    static TrackState track_state(const PlayerData& p, const TrackData& t);
    static RuleResult buy_track(PlayerData& p, const TrackData& t);
    static RuleResult select_track(PlayerData& p, const std::string& track_id);

    // Books an offline race: credits the breakdown's "total", counts the race and keeps a faster
    // finished time as the track's record (never in training). Fills the result's reward_coins,
    // previous_record and new_record.
    static void apply_race_result(PlayerData& p, const TrackData& track, RaceResult& result,
                                  const RewardBreakdown& breakdown, bool training = false);
    // Books an online race from the server's standings entry for the local player; no records.
    // Returns the coins added, never below 0.
    static int apply_online_result(PlayerData& p, const Json& entry, int player_count);
};

}  // namespace zk

/*
 * Applies purchases, selections and race results to a profile. Each purchase returns its refusals
 * before the first write, then takes the coins and records the new id or level. Upgrade levels are
 * read through upgrade_levels, which feeds both the cc gate and the stats. Both result methods
 * credit coins and raise the counters, but only the offline one writes records, and those records
 * in turn decide which tracks track_state lets the player buy.
 */
#include "progression/ProgressionManager.h"

#include "core/Log.h"
#include "core/SafeConvert.h"
#include "data/GameData.h"
#include "engine/math/MathUtil.h"
#include "engine/os/DateTime.h"
#include "progression/UpgradeManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace zk {
namespace {

using RuleResult = ProgressionManager::RuleResult;

RuleResult refuse(std::string error) { return {false, std::move(error)}; }

RuleResult not_enough_coins(std::int64_t coins, std::int64_t cost) {
    return refuse(Log::fmt("Not enough coins (%lld/%lld)", static_cast<long long>(coins), static_cast<long long>(cost)));
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void count(std::int64_t& counter, std::int64_t amount) { counter = SafeConvert::add_count(counter, amount); }

// Wins count in any race with rivals; podiums not in training.
void count_placing(PlayerStats& stats, std::int64_t position, int players, bool training) {
    // A win also counts as a podium outside training: position 1 of 4 raises both counters,
    // position 3 only podiums. Riding alone or holding a position below 1 raises neither.
    if (players <= 1 || position < 1) return;
    if (position == 1) count(stats.wins, 1);
    if (position <= 3 && !training) count(stats.podiums, 1);
}

std::string today() {
    const DateTime now = DateTime::now_local();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", now.year, now.month, now.day);
    return buf;
}

}  // namespace

bool ProgressionManager::owns_vehicle(const PlayerData& p, const std::string& vehicle_id) {
    return contains(p.unlocked_vehicles, vehicle_id);
}

RuleResult ProgressionManager::buy_vehicle(PlayerData& p, const VehicleData& v) {
    // The checks run in a fixed order and the first that fails picks the message, so a player
    // short of both podiums and coins hears about the podiums.
    if (owns_vehicle(p, v.id)) return refuse("You already own this bike");
    if (!v.requires_vehicle.empty() && !owns_vehicle(p, v.requires_vehicle)) {
        // A required bike missing from the catalogue is named by its id.
        const auto required = GameData::vehicle(v.requires_vehicle);
        const std::string& name = required ? required->display_name : v.requires_vehicle;
        return refuse(Log::fmt("Buy %s first", name.c_str()));
    }
    if (p.stats.podiums < v.podiums_needed) {
        return refuse(Log::fmt("You need more podiums (%lld/%d)", static_cast<long long>(p.stats.podiums), v.podiums_needed));
    }
    if (p.coins < v.price) return not_enough_coins(p.coins, v.price);
    // Nothing can refuse from here on, so payment and bike are booked together. The price is
    // widened to 64 bits before it is negated.
    p.add_coins(-static_cast<std::int64_t>(v.price));
    p.unlocked_vehicles.push_back(v.id);
    return {};
}

RuleResult ProgressionManager::select_vehicle(PlayerData& p, const std::string& vehicle_id) {
    if (!owns_vehicle(p, vehicle_id)) return refuse("Bike locked");
    p.selected_vehicle = vehicle_id;
    return {};
}

int ProgressionManager::effective_cc(const PlayerData& p, const VehicleData& v) {
    const std::map<std::string, int>& levels = upgrade_levels(p, v.id);
    // Only the catalogue's upgrades, as far as they count in the stats: hand-edited levels of
    // unknown upgrades or beyond the maximum must not open the cc gate.
    long long levels_sum = 0;
    for (const auto& [id, upgrade] : GameData::upgrades()) levels_sum += UpgradeManager::level_of(*upgrade, levels);
    // Levels are summed before they scale: 125 cc with ten counted levels gives 125 * 1.12 = 140.
    const double cc = v.displacement_cc * (1.0 + CC_PER_LEVEL * static_cast<double>(levels_sum));
    // Clamping comes first so that the rounded value fits an int even for an extreme displacement.
    return static_cast<int>(std::llround(clampd(cc, INT_MIN, INT_MAX)));
}

RuleResult ProgressionManager::can_race(const PlayerData& p, const TrackData& t, const VehicleData& v) {
    const int cc = effective_cc(p, v);
    if (cc >= t.required_cc) return {};
    return refuse(Log::fmt("%s needs %d cc and your %s has %d. Upgrade it or buy a bigger bike.", t.display_name.c_str(),
                           t.required_cc, v.display_name.c_str(), cc));
}

const std::map<std::string, int>& ProgressionManager::upgrade_levels(const PlayerData& p, const std::string& vehicle_id) {
    // The result is returned by reference, so the empty map must outlive the call; a plain local
    // would leave callers with a dangling reference.
    static const std::map<std::string, int> NONE;
    const auto it = p.upgrades.find(vehicle_id);
    return it == p.upgrades.end() ? NONE : it->second;
}

int ProgressionManager::upgrade_level(const PlayerData& p, const std::string& vehicle_id, const std::string& upgrade_id) {
    const std::map<std::string, int>& levels = upgrade_levels(p, vehicle_id);
    const auto it = levels.find(upgrade_id);
    return it == levels.end() ? 0 : it->second;
}

RuleResult ProgressionManager::buy_upgrade(PlayerData& p, const std::string& vehicle_id, const UpgradeData& u) {
    if (!owns_vehicle(p, vehicle_id)) return refuse("You need the bike first");
    const int level = upgrade_level(p, vehicle_id, u.id);
    const int cost = u.cost_for(level);
    // A negative cost means that no further level is for sale. It has to be caught before the
    // payment, where negating it would add coins.
    if (cost < 0) return refuse("Max level");
    if (p.coins < cost) return not_enough_coins(p.coins, cost);
    p.add_coins(-static_cast<std::int64_t>(cost));
    p.upgrades[vehicle_id][u.id] = level + 1;
    return {};
}

VehicleStats ProgressionManager::build_stats(const PlayerData& p, const VehicleData& v) {
    return UpgradeManager::build_stats(v, upgrade_levels(p, v.id));
}

ProgressionManager::TrackState ProgressionManager::track_state(const PlayerData& p, const TrackData& t) {
    if (contains(p.unlocked_tracks, t.id)) return TrackState::UNLOCKED;
    // The condition is a record on the required track, not owning it. apply_race_result writes
    // records only for finished races outside training and apply_online_result writes none, so
    // neither training nor an online race opens the next track.
    if (!t.requires_track.empty() && p.records.count(t.requires_track) == 0) return TrackState::LOCKED;
    return TrackState::BUYABLE;
}

RuleResult ProgressionManager::buy_track(PlayerData& p, const TrackData& t) {
    switch (track_state(p, t)) {
        case TrackState::UNLOCKED: return refuse("Already unlocked");
        case TrackState::LOCKED: return refuse("Finish the required track first");
        case TrackState::BUYABLE: break;
    }
    if (p.coins < t.unlock_cost) return not_enough_coins(p.coins, t.unlock_cost);
    p.add_coins(-static_cast<std::int64_t>(t.unlock_cost));
    p.unlocked_tracks.push_back(t.id);
    return {};
}

RuleResult ProgressionManager::select_track(PlayerData& p, const std::string& track_id) {
    if (!contains(p.unlocked_tracks, track_id)) return refuse("Track locked");
    p.selected_track = track_id;
    return {};
}

void ProgressionManager::apply_race_result(PlayerData& p, const TrackData& track, RaceResult& result,
                                           const RewardBreakdown& breakdown, bool training) {
    const auto total_it = breakdown.find("total");
    const std::int64_t total = total_it == breakdown.end() ? 0 : total_it->second;
    // Only the copy in the result is narrowed to int; the profile is credited with the 64-bit
    // total.
    result.reward_coins = static_cast<int>(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
    p.add_coins(total);
    count(p.stats.races, 1);
    count(p.stats.crashes, result.crashes);
    count(p.stats.coins_earned, total);
    if (result.finished) {
        count(p.stats.finished, 1);
        count_placing(p.stats, result.position, result.players, training);
    }

    const auto stored = p.records.find(track.id);
    // Read before the record is overwritten below and ahead of the early returns, so it is filled
    // for training and unfinished races too; 0.0 stands for no earlier record.
    result.previous_record = stored == p.records.end() ? 0.0 : stored->second.time;
    result.new_record = false;
    // A record needs a real time: one that is not finite or not above 0 would not load back.
    const bool valid_time = std::isfinite(result.time) && result.time > 0.0;
    if (!result.finished || training || !valid_time) return;
    if (stored != p.records.end() && result.time >= stored->second.time) return;  // a tie keeps the old record
    // With 61.5 stored, a time of 61.4 arrives here and replaces time, bike and date together,
    // while another 61.5 has already returned.
    p.records[track.id] = {result.time, result.vehicle_id, today()};
    result.new_record = true;
}

int ProgressionManager::apply_online_result(PlayerData& p, const Json& entry, int player_count) {
    const Json* reward = SafeConvert::member(entry, "reward");
    // An entry without a reward object pays nothing, but the race is still counted.
    const int total = reward ? static_cast<int>(SafeConvert::member_int(*reward, "total", 0, INT_MAX, 0)) : 0;
    p.add_coins(total);
    count(p.stats.races, 1);
    count(p.stats.crashes, SafeConvert::member_int(entry, "crashes", 0, INT_MAX, 0));
    count(p.stats.coins_earned, total);
    const Json* finished = SafeConvert::member(entry, "finished");
    // The type is tested before the value is read, so a number or a string under this key counts
    // as not finished.
    if (finished && finished->is_boolean() && finished->get<bool>()) {
        count(p.stats.finished, 1);
        count_placing(p.stats, SafeConvert::member_int(entry, "position", 0, INT_MAX, 0), player_count, false);
    }
    return total;
}

}  // namespace zk

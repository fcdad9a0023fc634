/*
 * Turns a bike's stored upgrade levels into its stats. The loop runs over the catalogue rather
 * than the stored map, so levels of upgrades the catalogue lacks have no effect.
 */
#include "progression/UpgradeManager.h"

#include "data/GameData.h"

#include <algorithm>

namespace zk {

int UpgradeManager::level_of(const UpgradeData& upgrade, const std::map<std::string, int>& levels) {
    const auto it = levels.find(upgrade.id);
    // Not std::clamp: a record's negative max_level would invert the range.
    return std::max(0, std::min(it == levels.end() ? 0 : it->second, upgrade.max_level));
}

UpgradeManager::Modifiers UpgradeManager::modifiers_for(const std::map<std::string, int>& levels) {
    Modifiers out;
    for (const auto& [id, upgrade] : GameData::upgrades()) {
        const int level = level_of(*upgrade, levels);
        if (level == 0) continue;
        for (const auto& [stat, fraction] : upgrade->mods) {
            // Factors start at 1 and multiply across upgrades: 0.05 at level 2 and 0.1 at level 1
            // on one stat give 1.1 * 1.1 = 1.21.
            out.mods.try_emplace(stat, 1.0).first->second *= 1.0 + fraction * level;
        }
        for (const auto& [stat, amount] : upgrade->adds) out.adds[stat] += amount * level;
    }
    return out;
}

VehicleStats UpgradeManager::build_stats(const VehicleData& data, const std::map<std::string, int>& levels) {
    const Modifiers m = modifiers_for(levels);
    return VehicleStats::from_data(data, m.mods, m.adds);
}

}  // namespace zk

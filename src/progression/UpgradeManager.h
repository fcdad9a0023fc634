// Folds one bike's upgrade levels into stat multipliers and additions, and builds its stats.
#pragma once

#include "data/UpgradeData.h"
#include "data/VehicleData.h"
#include "vehicles/VehicleStats.h"

#include <map>
#include <string>

namespace zk {

class UpgradeManager {
public:
    struct Modifiers {
        std::map<std::string, double> mods;  // stat key -> multiplier
        std::map<std::string, double> adds;  // stat key -> sum
    };

    // The level of `upgrade` in `levels` as it counts: 0 when absent, clamped to 0..max_level.
    static int level_of(const UpgradeData& upgrade, const std::map<std::string, int>& levels);
    // `levels`: upgrade id -> level, over the catalogue's upgrades, each counted by level_of.
    static Modifiers modifiers_for(const std::map<std::string, int>& levels);
    static VehicleStats build_stats(const VehicleData& data, const std::map<std::string, int>& levels);
};

}  // namespace zk

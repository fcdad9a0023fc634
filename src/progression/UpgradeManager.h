// Folds one bike's upgrade levels into stat multipliers and additions, and builds its stats.
#pragma once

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

    // `levels`: upgrade id -> level, over the catalogue's upgrades; levels are clamped to 0..max_level.
    static Modifiers modifiers_for(const std::map<std::string, int>& levels);
    static VehicleStats build_stats(const VehicleData& data, const std::map<std::string, int>& levels);
};

}  // namespace zk

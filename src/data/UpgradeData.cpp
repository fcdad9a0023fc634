/*
 * Prices the next level of an upgrade, and checks a record by what its per-level effects add up to
 * at the top level.
 */
#include "data/UpgradeData.h"

#include "core/Log.h"
#include "data/RecordCheck.h"

#include <algorithm>
#include <string>

namespace zk {

// With the default five costs, level 4 pays entry 4, which is 1600, and level 5 gets -1. A cost
// list shorter than max_level ends the purchases early.
int UpgradeData::cost_for(int current_level) const {
    if (current_level < 0 || current_level >= max_level || current_level >= static_cast<int>(costs.size())) {
        return -1;
    }
    return costs[static_cast<std::size_t>(current_level)];
}

bool UpgradeData::check(std::string& why) const {
    RecordCheck c(why);
    c.within("order", order, RecordCheck::ORDER).within("max_level", max_level, {0, MAX_LEVEL});
    c.size_at_most("costs", costs.size(), MAX_LEVEL);
    for (std::size_t i = 0; i < costs.size(); ++i) {
        c.within(("costs[" + std::to_string(i) + "]").c_str(), costs[i], RecordCheck::COINS);
    }
    // What the top level makes of each stat, so a change of max_level is checked with them.
    const int top = std::max(max_level, 1);
    // The limits hold for the whole climb: 0.07 per level over 5 levels is 0.35, inside the -0.5
    // to 2.0 allowed for mods.
    const auto at_top = [&](const char* map, const std::string& stat, double per_level, double lo, double hi) {
        const double total = per_level * top;
        c.holds((std::string(map) + "[" + stat + "]").c_str(), total >= lo && total <= hi,
                Log::fmt("%g per level is %g at max_level %d, outside %g to %g", per_level, total, top, lo, hi).c_str());
    };
    for (const auto& [stat, fraction] : mods) at_top("mods", stat, fraction, MIN_TOP_FACTOR - 1.0, MAX_TOP_FACTOR - 1.0);
    for (const auto& [stat, amount] : adds) at_top("adds", stat, amount, -MAX_TOP_ADD, MAX_TOP_ADD);
    return c.ok();
}

}  // namespace zk

/*
 * Checks that the price of the next upgrade level is found by the current level, counted from 0,
 * and that -1 comes back for a negative level or once either the maximum level or the list of
 * costs is used up.
 */
#include "data/UpgradeData.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(UpgradeData, CostForStopsAtMaxLevelOrTheLastCost) {
    UpgradeData seven_levels;
    seven_levels.max_level = 7;  // but only five costs
    UpgradeData three_levels;
    three_levels.max_level = 3;

    struct Case {
        const UpgradeData& upgrade;
        int level;
        int cost;
    };
    const UpgradeData defaults;
    // The defaults sell levels 0 to 4. Raising the maximum to 7 adds no sixth cost, so level 5
    // still gives -1; lowering it to 3 ends the sale at level 3 although more costs are listed.
    const Case cases[] = {
        {defaults, 0, 200},     {defaults, 4, 1600},     {defaults, 5, -1},
        {defaults, -1, -1},     {seven_levels, 4, 1600}, {seven_levels, 5, -1},
        {three_levels, 2, 700}, {three_levels, 3, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.upgrade.cost_for(c.level), c.cost) << "max " << c.upgrade.max_level << ", level " << c.level;
    }
}

}  // namespace
}  // namespace zk

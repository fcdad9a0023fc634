/*
 * Checks how a stat bar turns a rating and its base rating into drawn widths, and how ratings
 * reach the rows by key. The first test calls the static arithmetic without a scene; the second
 * needs a SceneTree, because the rows are child nodes of the bars.
 */
#include "ui/menus/StatBars.h"

#include "engine/core/SceneTree.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(StatBars, FillsShowTheBaseInTheAccentAndOnlyAGainAboveOnePixelInGreen) {
    struct Case {
        const char* what;
        double value;
        double base;
        double whole;
        bool gain;
        double base_part;
    };
    constexpr double W = 200.0;
    // A width is 200 times the rating clamped to 0..1, and 4 px or less is drawn as nothing: 0.02
    // gives 4 px, so 0. A base of 0.01 is 2 px, so its part is 0 while the gain still shows.
    const Case cases[] = {
        {"at its base", 0.5, 0.5, 100.0, false, 0.0},
        {"a gain", 0.6, 0.5, 120.0, true, 100.0},
        {"a loss: the shorter bar only", 0.4, 0.5, 80.0, false, 0.0},
        {"a rating of 0", 0.0, 0.0, 0.0, false, 0.0},
        {"a fill of 4 px or less", 0.02, 0.02, 0.0, false, 0.0},
        {"above 1 fills the track", 1.4, 1.4, 200.0, false, 0.0},
        {"below 0 shows the empty track", -0.3, -0.3, 0.0, false, 0.0},
        {"a gain of 1 px", 0.505, 0.5, 101.0, false, 0.0},
        {"a gain from a base too short to draw", 0.3, 0.01, 60.0, true, 0.0},
    };
    for (const Case& c : cases) {
        const StatBars::Fill f = StatBars::fill_for(W, c.value, c.base);
        EXPECT_DOUBLE_EQ(f.whole, c.whole) << c.what;
        EXPECT_EQ(f.gain, c.gain) << c.what;
        EXPECT_DOUBLE_EQ(f.base, c.base_part) << c.what;
    }
}

TEST(StatBars, RowsTakeTheirKeysAndAMissingBaseIsTheRatingItself) {
    SceneTree tree;
    StatBars* bars = tree.root()->make_child<StatBars>();
    bars->set_ratings({{"speed", 0.7}, {"grip", 0.4}, {"no_such_row", 0.9}}, {{"speed", 0.5}});
    EXPECT_EQ(bars->row_values("speed"), (std::pair<double, double>{0.7, 0.5}));
    EXPECT_EQ(bars->row_values("grip"), (std::pair<double, double>{0.4, 0.4})) << "no base: no green";
    EXPECT_EQ(bars->row_values("weight"), (std::pair<double, double>{0.0, 0.0})) << "a missing key: an empty track";
    // The unknown key has added no row.
    EXPECT_EQ(bars->child_count(), StatBars::LABELS.size());
}

}  // namespace
}  // namespace zk
